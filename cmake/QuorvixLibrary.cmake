# quorvix_library(NAME <target> [NO_QT] [EXCLUDE <subdir>...] [DEPS <targets>...])
# A static library from every .cpp below the calling folder (minus EXCLUDE'd
# subfolders, which are libraries of their own). NO_QT libraries must never
# include a Qt header: configuring fails if one does.
function(quorvix_library)
  cmake_parse_arguments(ARG "NO_QT" "NAME" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(sub ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  if(ARG_NO_QT)
    foreach(src ${sources})
      file(STRINGS ${src} qt_lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt)")
      if(qt_lines)
        message(FATAL_ERROR "${src} includes Qt, but ${ARG_NAME} must stay free of Qt: ${qt_lines}")
      endif()
    endforeach()
  endif()
  # Headers are included by their path from the repository root: "engine/dsp/RealFft.h".
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    add_library(${ARG_NAME} STATIC ${sources})
    target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  else()
    add_library(${ARG_NAME} INTERFACE)   # a layer with headers only, so far
    target_include_directories(${ARG_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# quorvix_test(NAME <target> DEPS <targets>... [LABELS ...]): one GoogleTest
# binary from every .cpp in the calling folder, each test registered with CTest.
function(quorvix_test)
  cmake_parse_arguments(ARG "" "NAME" "DEPS;LABELS;ENVIRONMENT" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${ARG_NAME} ${sources})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()
