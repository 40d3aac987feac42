# Every dependency comes from Debian packages installed by scripts/setup.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(tomlplusplus REQUIRED)
find_package(CURL REQUIRED)

# Bullet's Debian build ships single-precision libraries beside the float64 ones; we use single precision.
find_path(BULLET_INCLUDE_DIR btBulletCollisionCommon.h PATH_SUFFIXES bullet REQUIRED)
find_library(BULLET_COLLISION_LIB BulletCollision REQUIRED)
find_library(BULLET_LINEARMATH_LIB LinearMath REQUIRED)
add_library(vornith_bullet INTERFACE)
target_include_directories(vornith_bullet SYSTEM INTERFACE "${BULLET_INCLUDE_DIR}")
target_link_libraries(vornith_bullet INTERFACE "${BULLET_COLLISION_LIB}" "${BULLET_LINEARMATH_LIB}")

# Standalone Asio, header only.
find_path(ASIO_INCLUDE_DIR asio.hpp REQUIRED)
add_library(vornith_asio INTERFACE)
target_include_directories(vornith_asio SYSTEM INTERFACE "${ASIO_INCLUDE_DIR}")
# Asio picks aligned_alloc or malloc from whichever standard header came before it; pinning the choice keeps
# every translation unit allocating and freeing handler memory the same way.
target_compile_definitions(vornith_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED ASIO_DISABLE_STD_ALIGNED_ALLOC)
target_link_libraries(vornith_asio INTERFACE Threads::Threads)
# TSan cannot follow Asio's memory fences (GCC warns with -Wtsan); each io_context runs on one thread and
# cross-thread posts go through its mutex, which TSan does follow.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=thread")
  target_compile_definitions(vornith_asio INTERFACE ASIO_DISABLE_FENCED_BLOCK)
endif()

if(VORNITH_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VORNITH_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
if(VORNITH_BUILD_SDL)
  find_package(SDL2 REQUIRED)
  pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
  find_package(PNG REQUIRED)
endif()
