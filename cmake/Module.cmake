# Warnings and sanitizers for the project's own targets only.
function(quill_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wpedantic)
  if(QUILL_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(QUILL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(QUILL_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# How much debug information the objects carry: "full" (-g) or "lines" (-g1: files and lines for
# debuggers' backtraces and sanitizer reports, no variables), which compiles and links much faster.
# The first configure takes it from the environment's QUILL_DEBUG_INFO (CI sets "lines").
set(QUILL_DEBUG_INFO "$ENV{QUILL_DEBUG_INFO}" CACHE STRING "Debug information: full (-g) or lines (-g1)")
set_property(CACHE QUILL_DEBUG_INFO PROPERTY STRINGS full lines)
if(QUILL_DEBUG_INFO STREQUAL "lines")
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
elseif(NOT QUILL_DEBUG_INFO MATCHES "^(full)?$")
  message(FATAL_ERROR "QUILL_DEBUG_INFO is \"${QUILL_DEBUG_INFO}\": full or lines")
endif()

# lld links the large test executables in a fraction of the default linker's time.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld QUILL_HAVE_LLD)
if(QUILL_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# quill_module(NAME DIR [PUBLIC deps...] [PRIVATE deps...])
# One static library per top-level folder: every .cpp below DIR, headers included from the
# repository root ("engine/core/GameObject.h").
function(quill_module name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    quill_target_options(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC})
  endif()
  add_library(Quill::${name} ALIAS ${name})
endfunction()

# quill_tests(NAME DIR LIBS...): one GoogleTest executable of every .cpp below DIR.
function(quill_tests name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} quill_test_common GTest::gtest GTest::gmock)
  quill_target_options(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()
