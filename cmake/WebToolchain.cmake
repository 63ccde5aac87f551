# The browser build's toolchain: emscripten (Debian's package, or an emsdk whose
# root is in EMSCRIPTEN_ROOT), with the few things Debian's package needs around it.
set(_burl_em_roots "$ENV{EMSCRIPTEN_ROOT}" "$ENV{EMSDK}/upstream/emscripten" /usr/share/emscripten /usr/lib/emscripten)
set(_burl_em_toolchain "")
foreach(root IN LISTS _burl_em_roots)
  if(root AND EXISTS "${root}/cmake/Modules/Platform/Emscripten.cmake")
    set(_burl_em_toolchain "${root}/cmake/Modules/Platform/Emscripten.cmake")
    break()
  endif()
endforeach()
if(NOT _burl_em_toolchain)
  message(FATAL_ERROR "emscripten is not installed (Debian: apt-get install -y emscripten; or set EMSCRIPTEN_ROOT)")
endif()
include("${_burl_em_toolchain}")

# emcc's JavaScript passes need the acorn parser, which Debian keeps in
# /usr/share/nodejs; a Node.js from elsewhere does not look there. The link is
# where emcc runs them.
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
