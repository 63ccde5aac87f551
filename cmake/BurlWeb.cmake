# The browser build: the same engine, system and game as the desktop, with the
# web backends of src/platform/web instead of SDL2, SQLite, curl and FriBidi.
# Output: build/web/burl.html with burl.js, burl.wasm and burl.data (the
# content folder and the fonts, packed).
#
# Nothing is downloaded: emscripten brings libc++, its HTML5 event API, WebGL2
# and fetch; Debian brings header-only libraries, which are reached through a
# folder of links to just their own include folders (never all of /usr/include,
# whose headers are the host's).
include(cmake/BurlTargets.cmake)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

set(BURL_WEB_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${BURL_WEB_HEADERS}")
foreach(dir glm nlohmann fmt stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run bash scripts/web-deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${BURL_WEB_HEADERS}/${dir}" SYMBOLIC)
endforeach()

set(BURL_WEB_FONTS
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf
    /usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf
    /usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf
    /usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf)

add_compile_options(-Wall -Wextra -ffp-contract=off)
# The code reports bad input by exceptions caught near where it is read.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
add_compile_definitions(FMT_HEADER_ONLY=1 BURL_WEB=1)
include_directories(SYSTEM "${BURL_WEB_HEADERS}" "${CMAKE_SOURCE_DIR}/cmake/web-include")

# The engine: what is not tied to the desktop's libraries, plus the web backends.
burl_folder_library(burl_platform src/platform EXCLUDE
    "src/platform/render/gl/GlWindow.cpp"
    "src/platform/render/gl/SdlTtfTextRasterizer.cpp"
    "src/platform/audio/sdl/"
    "src/platform/storage/SqlitePrefsBackend.cpp"
    "src/platform/storage/AnalyticsQueueStore.cpp"
    "src/platform/services/HttpClient.cpp"
    "src/platform/services/CurlLibrary.cpp"
    "src/platform/services/AnalyticsHttpBackend.cpp"
    "src/platform/text/BidiText.cpp")
target_compile_definitions(burl_platform PRIVATE BURL_SOURCE_CONTENT_DIR="/content"
                           BURL_VERSION="${PROJECT_VERSION}")

set(BURL_SYSTEM_FOLDERS game stages economy ui ads sdk analytics consent debug)
set(BURL_SYSTEM_LIBS)
foreach(folder IN LISTS BURL_SYSTEM_FOLDERS)
  burl_folder_library(burl_${folder} src/${folder})
  if(TARGET burl_${folder})
    target_link_libraries(burl_${folder} PUBLIC burl_platform)
    list(APPEND BURL_SYSTEM_LIBS burl_${folder})
  endif()
endforeach()
# wasm-ld, like lld, resolves archives in any order: the folders need no link group.
add_library(burl_system INTERFACE)
target_link_libraries(burl_system INTERFACE ${BURL_SYSTEM_LIBS} burl_platform)

# The program: the desktop's command line, window and headless runners stay out.
burl_folder_library(burl_app src/app EXCLUDE "src/app/main.cpp" "src/app/BurlApp.cpp" "src/app/GameRunner.cpp"
                    "src/app/WindowRunner.cpp")
target_link_libraries(burl_app PUBLIC burl_system)
target_compile_definitions(burl_app PRIVATE BURL_VERSION="${PROJECT_VERSION}")

add_executable(burl src/app/main.cpp)
target_link_libraries(burl PRIVATE burl_app)
set_target_properties(burl PROPERTIES SUFFIX ".html")
set(_burl_shell "${CMAKE_SOURCE_DIR}/src/platform/web/shell.html")
set(_burl_pack "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content")
foreach(font IN LISTS BURL_WEB_FONTS)
  if(EXISTS "${font}")
    # The same path as on the desktop, so the renderer finds its faces unchanged.
    list(APPEND _burl_pack "SHELL:--preload-file ${font}@${font}")
  else()
    message(WARNING "${font} is missing: the page draws without it")
  endif()
endforeach()
target_link_options(burl PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sFETCH=1
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web
    -sMINIFY_HTML=0
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_burl_status,_burl_save_now
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString
    "SHELL:--shell-file ${_burl_shell}"
    ${_burl_pack})
set_property(TARGET burl APPEND PROPERTY LINK_DEPENDS "${_burl_shell}")
file(GLOB_RECURSE _burl_content CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
set_property(TARGET burl APPEND PROPERTY LINK_DEPENDS ${_burl_content})

# What the server hands out: the page and its three files, nothing else of the
# build folder (scripts/web.sh may serve it to the whole local network).
add_custom_command(TARGET burl POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/site"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different burl.html burl.js burl.wasm burl.data "${CMAKE_BINARY_DIR}/site/"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different burl.html "${CMAKE_BINARY_DIR}/site/index.html"
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    COMMENT "Copying the page to ${CMAKE_BINARY_DIR}/site")

# The browser test: Debian's Chromium driven by playwright-core (tests/web).
enable_testing()
# The build's own stand-ins for what its libc++ lacks, run under Node.js.
add_executable(charconv_shim_test tests/web/shims/CharconvShimTest.cpp)
set_target_properties(charconv_shim_test PROPERTIES SUFFIX ".js")
# One file: this emscripten would fetch() a separate .wasm, which Node.js 18+ cannot do from a path.
target_link_options(charconv_shim_test PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1)
find_program(BURL_NODE node REQUIRED)
add_test(NAME WebCharconvShim COMMAND "${BURL_NODE}" "${CMAKE_BINARY_DIR}/charconv_shim_test.js")
set_tests_properties(WebCharconvShim PROPERTIES LABELS web)
add_test(NAME WebBrowserScenario
         COMMAND bash "${CMAKE_SOURCE_DIR}/tests/web/run.sh" "${CMAKE_BINARY_DIR}")
set_tests_properties(WebBrowserScenario PROPERTIES LABELS web TIMEOUT 600)
