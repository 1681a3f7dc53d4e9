# quorvix_library(NAME <target> [NO_QT] [EXCLUDE <subdir>...] [DEPS <targets>...])
# A static library from every .cpp below the calling folder (minus EXCLUDE'd
# subfolders, which are libraries of their own). Its includes are checked
# before it builds, and again whenever one of its files changes
# (cmake/CheckIncludes.cmake): a file includes headers of its own library and
# of its DEPS (directly or through them) only, for a layer uses the ones below
# it, never the ones above; a NO_QT library never includes a Qt header.

# The project's top-level source folders: a header in one of them is one of ours.
set(QUORVIX_SOURCE_ROOTS platform engine state memories resources view shell editions apps tests)
set(QUORVIX_INCLUDE_CHECK ${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake)

# The folders a library may include from (its own and those of its DEPS,
# transitively) and the subfolders of those that are libraries of their own.
function(_quorvix_include_folders target out_allowed out_foreign)
  get_property(allowed GLOBAL PROPERTY QUORVIX_FOLDER_${target})
  get_property(foreign GLOBAL PROPERTY QUORVIX_FOREIGN_${target})
  get_property(deps GLOBAL PROPERTY QUORVIX_DEPS_${target})
  foreach(dep ${deps})
    get_property(known GLOBAL PROPERTY QUORVIX_FOLDER_${dep} SET)
    if(known)
      _quorvix_include_folders(${dep} dep_allowed dep_foreign)
      list(APPEND allowed ${dep_allowed})
      list(APPEND foreign ${dep_foreign})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set(${out_allowed} ${allowed} PARENT_SCOPE)
  set(${out_foreign} ${foreign} PARENT_SCOPE)
endfunction()

# A target `<target>_includes` that checks the includes of `sources`; ninja
# reruns it when one of them changes.
function(_quorvix_check_includes target sources no_qt)
  _quorvix_include_folders(${target} allowed foreign)
  if(foreign)
    list(REMOVE_ITEM foreign ${allowed})
  endif()
  set(QT_HEADERS)
  if(QT6_INSTALL_PREFIX)
    set(QT_HEADERS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS})
  endif()
  set(rules "set(LIBRARY [==[${target}]==])
set(ROOT [==[${PROJECT_SOURCE_DIR}]==])
set(PROJECT_FOLDERS [==[${QUORVIX_SOURCE_ROOTS}]==])
set(ALLOWED [==[${allowed}]==])
set(FOREIGN [==[${foreign}]==])
set(NO_QT ${no_qt})
set(QT_HEADERS [==[${QT_HEADERS}]==])
set(SOURCES [==[${sources}]==])
")
  set(rules_file ${CMAKE_CURRENT_BINARY_DIR}/${target}-include-rules.cmake)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}-includes-checked)
  file(CONFIGURE OUTPUT ${rules_file} CONTENT "${rules}" @ONLY)  # rewritten only when it changes
  add_custom_command(OUTPUT ${stamp}
                     COMMAND ${CMAKE_COMMAND} -DRULES=${rules_file} -P ${QUORVIX_INCLUDE_CHECK}
                     COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
                     DEPENDS ${sources} ${rules_file} ${QUORVIX_INCLUDE_CHECK}
                     COMMENT "Checking the includes of ${target}" VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
endfunction()

function(quorvix_library)
  cmake_parse_arguments(ARG "NO_QT" "NAME" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(foreign)
  foreach(sub ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
    list(APPEND foreign ${folder}/${sub})
  endforeach()
  set_property(GLOBAL PROPERTY QUORVIX_FOLDER_${ARG_NAME} ${folder})
  set_property(GLOBAL PROPERTY QUORVIX_FOREIGN_${ARG_NAME} ${foreign})
  set_property(GLOBAL PROPERTY QUORVIX_DEPS_${ARG_NAME} ${ARG_DEPS})
  _quorvix_check_includes(${ARG_NAME} "${sources}" ${ARG_NO_QT})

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
  add_dependencies(${ARG_NAME} ${ARG_NAME}_includes)
endfunction()

# quorvix_test(NAME <target> DEPS <targets>... [SOURCES <file>... | EXCLUDE <file>...] [LABELS ...]
#              [AUDIO_TESTS <filter>]):
# one GoogleTest binary from every .cpp in the calling folder (or only the
# SOURCES named, or all but the EXCLUDE'd ones: a folder may hold two binaries),
# each test registered with CTest. AUDIO_TESTS (a GoogleTest filter) picks the
# tests of the binary that run on JACK servers of their own: they are labelled
# audio, so test.sh runs them with the other audio tests, one at a time.
function(quorvix_test)
  cmake_parse_arguments(ARG "" "NAME;AUDIO_TESTS" "DEPS;LABELS;ENVIRONMENT;SOURCES;EXCLUDE" ${ARGN})
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(excluded ${ARG_EXCLUDE})
      list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
  endif()
  add_executable(${ARG_NAME} ${sources})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  set(rest_filter)
  if(ARG_AUDIO_TESTS)
    gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "${ARG_AUDIO_TESTS}"
                         PROPERTIES LABELS "audio;${ARG_LABELS}" ENVIRONMENT "${ARG_ENVIRONMENT}")
    set(rest_filter TEST_FILTER "-${ARG_AUDIO_TESTS}")
  endif()
  gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${rest_filter}
                       PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()
