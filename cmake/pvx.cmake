# pvx_folder_include(NAME): a folder of the build tree that holds only the
# source folder NAME (a link to it), so that "NAME/file.h" is found there and
# no other folder of the tree is. Returns its path in _pvx_include.
function(pvx_folder_include name)
  set(_dir ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${_dir})
  if(NOT EXISTS ${_dir}/${name})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${name} ${_dir}/${name} SYMBOLIC)
  endif()
  set(_pvx_include ${_dir} PARENT_SCOPE)
endfunction()

# pvx_library(NAME DEPS dep...): one library target per source folder, from
# every .cpp file in it. Its include path holds its own folder and, through
# the libraries it links, theirs: a header of any other folder is not found
# (scripts/layers checks the same on the sources).
function(pvx_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  pvx_folder_include(${name})
  if(NOT _src)
    # A folder whose code has not landed yet: a header-only target.
    add_library(pvx_${name} INTERFACE)
    target_include_directories(pvx_${name} INTERFACE ${_pvx_include})
    target_link_libraries(pvx_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(pvx_${name} STATIC ${_src} ${_hdr})
  target_include_directories(pvx_${name} PUBLIC ${_pvx_include})
  target_link_libraries(pvx_${name} PUBLIC ${ARG_DEPS})
endfunction()

# pvx_test(NAME [TIMEOUT seconds] DEPS dep...): one GoogleTest executable per
# test folder, from every *_test.cpp in it; each test case becomes its own
# ctest test. TIMEOUT gives the folder's cases more time than ctest's default.
# Each case takes one of the "cpus" that scripts/test offers ctest (see
# PVX_CPU_TEST there).
function(pvx_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPS" ${ARGN})
  set(_props ENVIRONMENT "QT_QPA_PLATFORM=offscreen" RESOURCE_GROUPS "cpus:1")
  if(ARG_TIMEOUT)
    list(APPEND _props TIMEOUT ${ARG_TIMEOUT})
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(test_${name} ${_src})
  target_link_libraries(test_${name} PRIVATE pvx_testsupport ${ARG_DEPS})
  target_compile_definitions(test_${name} PRIVATE PVX_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES ${_props}
    TEST_PREFIX "${name}.")
endfunction()
