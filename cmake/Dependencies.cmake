# Every dependency comes from a Debian package (scripts/install-deps) and is reached through an
# imported target, so modules link names, not paths.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(utf8cpp REQUIRED)
find_package(SDL2 REQUIRED)
find_package(CURL REQUIRED)

pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.3)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# Only to quiet ALSA's own error printing (SDL itself loads it at run time).
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
# Only to end a run cleanly when the X server goes away (1.8 lets a program survive that).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET "x11>=1.8")
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(MUPARSER REQUIRED IMPORTED_TARGET muparser)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

if(QUILL_TESTS)
  find_package(GTest REQUIRED)
endif()
if(QUILL_BENCH)
  find_package(benchmark REQUIRED)
endif()
