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

# The default face, packed with the game: its Latin letters and common signs only, without
# hinting (stb_truetype does not read it). The whole face and the faces of other scripts are
# files of their own that the page fetches when the player's language or a text needs them.
set(BURL_WEB_DEFAULT_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(BURL_WEB_FACES
    /usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf
    /usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf
    /usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf
    /usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf)
set(BURL_WEB_LATIN "U+0000-024F,U+2000-206F,U+20A0-20CF,U+2100-2199,U+FFFD")
find_program(BURL_PYFTSUBSET pyftsubset)
set(BURL_WEB_LATIN_FONT "${CMAKE_BINARY_DIR}/fonts/DejaVuSans-latin.ttf")
if(BURL_PYFTSUBSET AND EXISTS "${BURL_WEB_DEFAULT_FONT}")
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/fonts")
  add_custom_command(OUTPUT "${BURL_WEB_LATIN_FONT}"
      COMMAND "${BURL_PYFTSUBSET}" "${BURL_WEB_DEFAULT_FONT}" "--unicodes=${BURL_WEB_LATIN}" --no-hinting
              --layout-features=kern --output-file=${BURL_WEB_LATIN_FONT}
      DEPENDS "${BURL_WEB_DEFAULT_FONT}"
      COMMENT "Cutting the default face to its Latin letters")
else()
  message(WARNING "pyftsubset (Debian: fonttools) is missing: the page packs the whole default face")
  set(BURL_WEB_LATIN_FONT "${BURL_WEB_DEFAULT_FONT}")
endif()
add_custom_target(burl_web_latin_font DEPENDS "${BURL_WEB_LATIN_FONT}")

add_compile_options(-Wall -Wextra -ffp-contract=off)
# Built for size, which is what a phone waits for, except the engine and the stages, whose
# loops (paint masks, the scraped bark, drawing) run every frame: those stay built for speed.
add_compile_options(-Os)
set(BURL_WEB_FAST_FOLDERS platform stages)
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
    "src/platform/haptics/sdl/"
    "src/platform/storage/SqlitePrefsBackend.cpp"
    "src/platform/storage/AnalyticsQueueStore.cpp"
    "src/platform/services/HttpClient.cpp"
    "src/platform/services/CurlLibrary.cpp"
    "src/platform/services/AnalyticsHttpBackend.cpp"
    "src/platform/text/BidiText.cpp")
target_compile_options(burl_platform PRIVATE -O3)
target_compile_definitions(burl_platform PRIVATE BURL_SOURCE_CONTENT_DIR="/content"
                           BURL_VERSION="${PROJECT_VERSION}")

set(BURL_SYSTEM_FOLDERS game stages economy ui ads sdk analytics consent debug)
set(BURL_SYSTEM_LIBS)
foreach(folder IN LISTS BURL_SYSTEM_FOLDERS)
  burl_folder_library(burl_${folder} src/${folder})
  if(TARGET burl_${folder})
    target_link_libraries(burl_${folder} PUBLIC burl_platform)
    if(folder IN_LIST BURL_WEB_FAST_FOLDERS)
      target_compile_options(burl_${folder} PRIVATE -O3)
    endif()
    list(APPEND BURL_SYSTEM_LIBS burl_${folder})
  endif()
endforeach()
# wasm-ld, like lld, resolves archives in any order: the folders need no link group.
add_library(burl_system INTERFACE)
target_link_libraries(burl_system INTERFACE ${BURL_SYSTEM_LIBS} burl_platform)

# The program: the desktop's command line, window and headless runners stay out.
burl_folder_library(burl_app src/app EXCLUDE "src/app/main.cpp" "src/app/IconMain.cpp" "src/app/BurlApp.cpp" "src/app/GameRunner.cpp"
                    "src/app/WindowRunner.cpp")
target_link_libraries(burl_app PUBLIC burl_system)
target_compile_definitions(burl_app PRIVATE BURL_VERSION="${PROJECT_VERSION}")

add_executable(burl src/app/main.cpp)
target_link_libraries(burl PRIVATE burl_app)
set_target_properties(burl PROPERTIES SUFFIX ".html")
set(_burl_shell "${CMAKE_SOURCE_DIR}/src/platform/web/shell.html")
# The default face at the same path as on the desktop, so the renderer finds it unchanged.
set(_burl_pack "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${BURL_WEB_LATIN_FONT}@${BURL_WEB_DEFAULT_FONT}")
add_dependencies(burl burl_web_latin_font)
set(_burl_faces "/fonts/DejaVuSans-full.ttf=${BURL_WEB_DEFAULT_FONT}")
foreach(font IN LISTS BURL_WEB_FACES)
  if(EXISTS "${font}")
    list(APPEND _burl_faces "${font}=${font}")
  else()
    message(WARNING "${font} is missing: the page draws without it")
  endif()
endforeach()
target_link_options(burl PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sFETCH=1
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web
    -Os
    -sMINIFY_HTML=0
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_burl_status,_burl_save_now,_burl_faces_arrived,_burl_network_changed
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString
    "SHELL:--shell-file ${_burl_shell}"
    ${_burl_pack})
set_property(TARGET burl APPEND PROPERTY LINK_DEPENDS "${_burl_shell}")
file(GLOB_RECURSE _burl_content CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
set_property(TARGET burl APPEND PROPERTY LINK_DEPENDS ${_burl_content} "${BURL_WEB_LATIN_FONT}")

# The home-screen icons, drawn by the game's own picture code under Node.js.
find_program(BURL_NODE node REQUIRED)
add_executable(burl_icon src/app/IconMain.cpp)
target_link_libraries(burl_icon PRIVATE burl_app)
set_target_properties(burl_icon PROPERTIES SUFFIX ".js")
target_link_options(burl_icon PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1)
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/icon-192.png" "${CMAKE_BINARY_DIR}/icon-512.png"
    COMMAND "${BURL_NODE}" "${CMAKE_BINARY_DIR}/burl_icon.js" "${CMAKE_BINARY_DIR}/icon-192.png" 192 "${BURL_WEB_DEFAULT_FONT}"
    COMMAND "${BURL_NODE}" "${CMAKE_BINARY_DIR}/burl_icon.js" "${CMAKE_BINARY_DIR}/icon-512.png" 512 "${BURL_WEB_DEFAULT_FONT}"
    DEPENDS burl_icon
    COMMENT "Drawing the home-screen icons")
add_custom_target(burl_icons DEPENDS "${CMAKE_BINARY_DIR}/icon-192.png" "${CMAKE_BINARY_DIR}/icon-512.png")
add_dependencies(burl burl_icons)

# What the server hands out: the page, its files named by their content, the faces, the
# icons, the manifest and the service worker, each also compressed; nothing else of the build
# folder (scripts/web.sh may serve it to the whole local network).
set(_burl_site_sources "${CMAKE_SOURCE_DIR}/src/platform/web/site")
add_custom_command(TARGET burl POST_BUILD
    COMMAND "${BURL_NODE}" "${CMAKE_SOURCE_DIR}/scripts/web-site.mjs" "${CMAKE_BINARY_DIR}" "${_burl_site_sources}" ${_burl_faces}
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    COMMENT "Laying out the page in ${CMAKE_BINARY_DIR}/site")
set_property(TARGET burl APPEND PROPERTY LINK_DEPENDS "${_burl_site_sources}/sw.js" "${CMAKE_SOURCE_DIR}/scripts/web-site.mjs")

# The browser test: Debian's Chromium driven by playwright-core (tests/web).
enable_testing()
# The build's own stand-ins for what its libc++ lacks, run under Node.js.
add_executable(charconv_shim_test tests/web/shims/CharconvShimTest.cpp)
set_target_properties(charconv_shim_test PROPERTIES SUFFIX ".js")
# One file: this emscripten would fetch() a separate .wasm, which Node.js 18+ cannot do from a path.
target_link_options(charconv_shim_test PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1)
add_test(NAME WebCharconvShim COMMAND "${BURL_NODE}" "${CMAKE_BINARY_DIR}/charconv_shim_test.js")
set_tests_properties(WebCharconvShim PROPERTIES LABELS web)
# The page's server: encodings, cache rules, its own files only, https.
add_test(NAME WebServe COMMAND "${BURL_NODE}" --test "${CMAKE_SOURCE_DIR}/tests/web/serve-test.mjs")
set_tests_properties(WebServe PROPERTIES LABELS web)
add_test(NAME WebBrowserScenario
         COMMAND bash "${CMAKE_SOURCE_DIR}/tests/web/run.sh" "${CMAKE_BINARY_DIR}")
set_tests_properties(WebBrowserScenario PROPERTIES LABELS web TIMEOUT 600)
