# The browser build's libraries: the same target names as the desktop's find_package and pkg-config
# give, pointing at the emscripten builds of Debian's sources that tools/web/build_deps.sh keeps in
# TARVOLT_WEB_PREFIX, and at the header-only libraries of the installed -dev packages.
set(TARVOLT_WEB_PREFIX "" CACHE PATH "Where tools/web/build_deps.sh put the browser's libraries")
if(NOT EXISTS "${TARVOLT_WEB_PREFIX}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "TARVOLT_WEB_PREFIX (${TARVOLT_WEB_PREFIX}) holds no browser libraries: run `make web-deps`")
endif()
set(P ${TARVOLT_WEB_PREFIX})

# What the toolchain's C++ library lacks of C++20 (web/compat), found before its own headers.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)

# Exceptions are part of the engine's error handling (content errors caught at callback boundaries).
# The coroutines come from std::experimental there (web/compat/coroutine), which clang 14 notes.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

function(web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${P}/include ${ARGN})
endfunction()

web_library(PkgConfig::SDL2 ${P}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${P}/lib/libSDL2.a)
web_library(PkgConfig::BULLET ${P}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${P}/lib/libBulletDynamics.a ${P}/lib/libBulletCollision.a ${P}/lib/libLinearMath.a)
web_library(SQLite::SQLite3)
target_link_libraries(SQLite::SQLite3 INTERFACE ${P}/lib/libsqlite3.a)
# WebGL 2 through emscripten's GLES 3 headers; the loader of the desktop is not needed.
web_library(PkgConfig::EPOXY)
target_link_options(PkgConfig::EPOXY INTERFACE -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
# The browser's fetch stands in for cpp-httplib and OpenSSL.
web_library(PkgConfig::HTTPLIB)
target_link_options(PkgConfig::HTTPLIB INTERFACE -sFETCH=1)
web_library(OpenSSL::SSL)
web_library(OpenSSL::Crypto)
web_library(CURL::libcurl)
web_library(Threads::Threads)
web_library(nlohmann_json::nlohmann_json)
web_library(glm::glm)
web_library(CLI11::CLI11)

# Dear ImGui from Debian's source of the same version as libimgui-dev.
set(IMGUI_SRC ${P}/imgui)
add_library(imgui STATIC ${IMGUI_SRC}/imgui.cpp ${IMGUI_SRC}/imgui_draw.cpp ${IMGUI_SRC}/imgui_tables.cpp
                         ${IMGUI_SRC}/imgui_widgets.cpp)
target_include_directories(imgui SYSTEM PUBLIC ${IMGUI_SRC})
set(IMGUI_BACKENDS ${IMGUI_SRC}/backends)
set(IMGUI_INCLUDE_DIRS ${IMGUI_SRC} ${IMGUI_SRC}/backends)
set(IMGUI_BACKEND_DEFINES IMGUI_IMPL_OPENGL_ES3)
