# Every dependency is a Debian package (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(ZLIB REQUIRED)
find_package(Boost REQUIRED)

# Lua compiled as C++: a script error unwinds C++ frames instead of jumping over them.
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.3-c++)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(LZ4 REQUIRED IMPORTED_TARGET liblz4)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)

# No pkg-config files for these two.
find_path(MOJOSHADER_INCLUDE_DIR mojoshader.h PATH_SUFFIXES mojoshader REQUIRED)
find_library(MOJOSHADER_LIBRARY mojoshader REQUIRED)
add_library(mojoshader::mojoshader UNKNOWN IMPORTED)
set_target_properties(mojoshader::mojoshader PROPERTIES
  IMPORTED_LOCATION ${MOJOSHADER_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${MOJOSHADER_INCLUDE_DIR})

find_library(MBEDTLS_LIBRARY mbedtls REQUIRED)
find_library(MBEDX509_LIBRARY mbedx509 REQUIRED)
find_library(MBEDCRYPTO_LIBRARY mbedcrypto REQUIRED)
add_library(mbedtls_all INTERFACE)
target_link_libraries(mbedtls_all INTERFACE ${MBEDTLS_LIBRARY} ${MBEDX509_LIBRARY} ${MBEDCRYPTO_LIBRARY})
