# TagLib, the tag reader: the target `taglib`. Debian ships no MinGW-w64 build of it, so the Windows build
# compiles Debian's source package (fetched into build/taglib-source by tools/env.sh) with the same toolchain,
# Release, static, without zlib (compressed ID3v2 frames are rare and then read as absent), into
# <build>/taglib. The fuzz build compiles the same source with the fuzzer's coverage and AddressSanitizer, so
# that the fuzzer can find its way through TagLib's parsers. The native build uses Debian's libtag1-dev.
if(VELTRA_WIN32 OR VELTRA_FUZZ)
  set(VELTRA_TAGLIB_SOURCE_ROOT ${CMAKE_SOURCE_DIR}/build/taglib-source
      CACHE PATH "Where tools/env.sh unpacked Debian's taglib source package")
  file(GLOB taglib_lists ${VELTRA_TAGLIB_SOURCE_ROOT}/taglib-*/CMakeLists.txt)
  if(NOT taglib_lists)
    message(FATAL_ERROR "No TagLib source in ${VELTRA_TAGLIB_SOURCE_ROOT}: run ./test, or "
                        "`source tools/env.sh && veltra_install_missing`, which fetch it")
  endif()
  list(GET taglib_lists 0 taglib_list)
  get_filename_component(taglib_source ${taglib_list} DIRECTORY)
  set(VELTRA_TAGLIB_SOURCE ${taglib_source} CACHE INTERNAL "")

  # Debian's patches take utf8-cpp from <utf8/...> (its own package); the source package still holds the
  # same headers, which we offer under that name.
  set(taglib_dir ${CMAKE_BINARY_DIR}/taglib)
  file(MAKE_DIRECTORY ${taglib_dir}/utf8cpp ${taglib_dir}/install/include)
  file(COPY ${taglib_source}/3rdparty/utf8-cpp/ DESTINATION ${taglib_dir}/utf8cpp/utf8)

  set(taglib_library ${taglib_dir}/install/lib/${CMAKE_STATIC_LIBRARY_PREFIX}tag${CMAKE_STATIC_LIBRARY_SUFFIX})
  set(taglib_args -DCMAKE_BUILD_TYPE=Release)
  if(CMAKE_TOOLCHAIN_FILE)
    list(APPEND taglib_args -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE})
  else()
    list(APPEND taglib_args -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER})
  endif()
  set(taglib_flags -I${taglib_dir}/utf8cpp)
  if(VELTRA_FUZZ)
    string(APPEND taglib_flags " -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer")
  endif()
  include(ExternalProject)
  ExternalProject_Add(taglib_build
    SOURCE_DIR ${taglib_source}
    BINARY_DIR ${taglib_dir}/build
    INSTALL_DIR ${taglib_dir}/install
    CMAKE_ARGS ${taglib_args} -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR> -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF
               -DWITH_ZLIB=OFF -DBUILD_BINDINGS=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
               -DCMAKE_CXX_FLAGS=${taglib_flags}
    BUILD_BYPRODUCTS ${taglib_library}
    UPDATE_COMMAND "" PATCH_COMMAND "")
  add_library(taglib STATIC IMPORTED GLOBAL)
  set_target_properties(taglib PROPERTIES
    IMPORTED_LOCATION ${taglib_library}
    INTERFACE_INCLUDE_DIRECTORIES ${taglib_dir}/install/include
    INTERFACE_COMPILE_DEFINITIONS TAGLIB_STATIC)
  add_dependencies(taglib taglib_build)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(VELTRA_TAGLIB REQUIRED IMPORTED_TARGET GLOBAL taglib)
  add_library(taglib INTERFACE IMPORTED GLOBAL)
  target_link_libraries(taglib INTERFACE PkgConfig::VELTRA_TAGLIB)
endif()
