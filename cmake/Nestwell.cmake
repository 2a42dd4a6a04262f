# Shared settings for every target of the project.
add_library(nestwell_options INTERFACE)
target_compile_options(nestwell_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter
                                                  -Wno-missing-field-initializers)
if(NESTWELL_WERROR)
  target_compile_options(nestwell_options INTERFACE -Werror)
endif()
if(NESTWELL_SANITIZE)
  target_compile_options(nestwell_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                    -fno-sanitize-recover=undefined)
  target_link_options(nestwell_options INTERFACE -fsanitize=address,undefined)
endif()
# The checkout's paths come from one generated header, so that only the files that read them depend
# on where the checkout lives.
configure_file(${CMAKE_CURRENT_LIST_DIR}/NestwellPaths.h.in ${CMAKE_BINARY_DIR}/generated/NestwellPaths.h @ONLY)
target_include_directories(nestwell_options INTERFACE ${CMAKE_BINARY_DIR}/generated)

# nestwell_folder_sources(<var> <dir>) lists the .cpp files of a folder and of its sub-folders, but
# not of a sub-folder that is a library of its own (one with a CMakeLists.txt).
function(nestwell_folder_sources var dir)
  file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB children LIST_DIRECTORIES true ${dir}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND NOT EXISTS ${child}/CMakeLists.txt)
      nestwell_folder_sources(inner ${child})
      list(APPEND found ${inner})
    endif()
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# nestwell_library(<name> [DEPS ...]) makes the static library of the calling folder from every
# .cpp file in it and in its role sub-folders, with the project root on the include path.
function(nestwell_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  nestwell_folder_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT sources)
    # A folder with headers only (or not yet any code) still gives a target to link against.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE nestwell_options ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC nestwell_options ${ARG_DEPS})
endfunction()

# nestwell_test(<name> [SOURCES ...] [EXCLUDE ...] [DEPS ...]) makes one GoogleTest executable from
# every .cpp file of the calling test folder (and its sub-folders), or from the SOURCES named, less
# those named in EXCLUDE (both relative to the folder), and registers its cases with CTest. A folder
# whose tests need different layers makes one suite per layer.
function(nestwell_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;EXCLUDE;DEPS" ${ARGN})
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  else()
    nestwell_folder_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(ARG_EXCLUDE)
    list(TRANSFORM ARG_EXCLUDE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE excluded)
    list(REMOVE_ITEM sources ${excluded})
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  # A suite names the layers of shared test support (tests/support) it uses among its DEPS.
  target_link_libraries(${name} PRIVATE nestwell_options GTest::gtest GTest::gmock GTest::gtest_main ${ARG_DEPS})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "NESTWELL_TESTING=1")
endfunction()
