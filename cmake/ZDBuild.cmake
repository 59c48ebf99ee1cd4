# Shared build rules for the platform modules, the game module, tests and benchmarks.

set(ZD_ROOT "${CMAKE_SOURCE_DIR}")

# The game's float rules must come out bit-exact: no contraction into FMA, no fast-math.
set(ZD_COMMON_FLAGS -Wall -Wextra -Wno-unused-parameter -ffp-contract=off -fno-fast-math)

# Sanitize build type: AddressSanitizer + UndefinedBehaviorSanitizer.
set(CMAKE_CXX_FLAGS_SANITIZE "-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
    CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_SANITIZE "${CMAKE_CXX_FLAGS_SANITIZE}" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_SANITIZE "-fsanitize=address,undefined" CACHE STRING "" FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_SANITIZE "-fsanitize=address,undefined" CACHE STRING "" FORCE)

include(ZDReflection)

find_package(GTest QUIET)
find_package(benchmark QUIET)

# zd_module(<Name> [REFLECT] [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
# An engine-style module: <dir>/Public is the include root, <dir>/Private holds the sources.
# REFLECT runs the header tool over the module's Public/ and Private/ headers (see ZDReflection).
function(zd_module name)
  cmake_parse_arguments(ARG "REFLECT" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/Private/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/Private/*.c")
  if(srcs OR ARG_REFLECT)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/Public"
                                       PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/Private")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    target_compile_options(${name} PRIVATE ${ZD_COMMON_FLAGS})
    target_compile_definitions(${name} PUBLIC ZD_ROOT_DIR="${ZD_ROOT}")
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}/Public")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    target_compile_definitions(${name} INTERFACE ZD_ROOT_DIR="${ZD_ROOT}")
  endif()
  if(ARG_REFLECT)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/Public/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/Private/*.h")
    zd_reflect(${name} MODULE ${name} HEADERS ${headers})
  else()
    zd_reflect_forward(${name})
  endif()
endfunction()

# zd_test(<Name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable; ctest runs each case in its own process.
function(zd_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT GTest_FOUND)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${ZD_COMMON_FLAGS})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# zd_benchmark(<Name> SOURCES <files...> LIBS <targets...>)
function(zd_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_options(${name} PRIVATE ${ZD_COMMON_FLAGS})
endfunction()
