# Shared settings for the project's own targets: warnings are errors here (unless ZANTHE_WERROR is
# off, for a packager on a newer compiler), never in dependencies.
add_library(zanthe_options INTERFACE)
target_compile_options(zanthe_options INTERFACE -Wall -Wextra)
if(ZANTHE_WERROR)
  target_compile_options(zanthe_options INTERFACE -Werror)
endif()
# GCC 12 at -O3 reports std::string concatenation as overlapping copies (a known false positive).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(zanthe_options INTERFACE -Wno-restrict)
endif()
target_include_directories(zanthe_options INTERFACE ${PROJECT_SOURCE_DIR})
if(ZANTHE_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(zanthe_options INTERFACE ${_san})
  target_link_options(zanthe_options INTERFACE ${_san})
endif()
# The leak checker's known leaks inside system libraries (SDL's video start-up); read only by
# sanitizer builds.
set(ZANTHE_LSAN_SUPPRESSIONS "LSAN_OPTIONS=set:suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp")
if(ZANTHE_TSAN)
  set(_tsan -fsanitize=thread -fno-omit-frame-pointer)
  target_compile_options(zanthe_options INTERFACE ${_tsan})
  target_link_options(zanthe_options INTERFACE ${_tsan})
  # GCC's thread instrumentation hides the stores that fill an initializer list's array, so a
  # default-made Gradient (engine/math/gradient.h) reads as maybe-uninitialized where inlined.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(zanthe_options INTERFACE -Wno-maybe-uninitialized)
  endif()
endif()

# zanthe_library(NAME DIR <folder> [EXCLUDE <sub-folder>...] [DEPS ...])
# One library per folder; sources are every .cpp below it, except in the excluded sub-folders
# (which are libraries of their own, lower in the dependency order).
function(zanthe_library name)
  cmake_parse_arguments(ARG "" "DIR" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  foreach(_sub ${ARG_EXCLUDE})
    list(FILTER _src EXCLUDE REGEX "^${ARG_DIR}/${_sub}/")
  endforeach()
  file(RELATIVE_PATH _dir ${PROJECT_SOURCE_DIR} ${ARG_DIR})
  string(REPLACE ";" "," _exclude "${ARG_EXCLUDE}")
  string(REPLACE ";" "," _deps "${ARG_DEPS}")
  set_property(GLOBAL APPEND PROPERTY ZANTHE_LAYER_MAP "${name}|${_dir}|${_exclude}|${_deps}")
  if(_src)
    add_library(${name} STATIC ${_src})
    target_link_libraries(${name} PUBLIC zanthe_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE zanthe_options ${ARG_DEPS})
  endif()
endfunction()

# zanthe_tests(NAME DIR <folder> DEPS ...): one test program per source folder.
function(zanthe_tests name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE zanthe_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE ZANTHE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "ZANTHE_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      ENVIRONMENT_MODIFICATION "${ZANTHE_LSAN_SUPPRESSIONS}")
endfunction()

# Writes the libraries' folders and declared dependencies for the layer check (scripts/check_layers).
function(zanthe_write_layer_map file)
  get_property(_map GLOBAL PROPERTY ZANTHE_LAYER_MAP)
  string(REPLACE ";" "\n" _text "${_map}")
  file(WRITE ${file} "${_text}\n")
endfunction()
