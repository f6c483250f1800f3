# velaris_add_test: the one way a test program is declared.
#
#   velaris_add_test(<name> SOURCES <files...> [LIBS <targets...>]
#                    [SINGLE_PROCESS] [QTEST] [TIMEOUT <seconds>] [ENVIRONMENT <VAR=value>])
#
# Builds the program test_<name> from SOURCES, linked with LIBS and GoogleTest's main, with tests/ on the
# include path and VELARIS_SOURCE_DIR (the repository root) defined. Each GoogleTest case becomes its own
# CTest entry (Suite.Case); with SINGLE_PROCESS the whole program is one CTest entry named test_<name>, for
# programs whose cases share something expensive built once per process (the sample databases). QTEST: a
# QtTest program (its own main, moc run on it) instead of GoogleTest, one CTest entry.
#
# Every library in LIBS must be a target: a missing one fails the configure step rather than dropping the test.
# Each source is recorded, so that velaris_check_test_sources() can find test files that no program builds.
function(velaris_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SINGLE_PROCESS;QTEST" "TIMEOUT" "SOURCES;LIBS;ENVIRONMENT")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "velaris_add_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "velaris_add_test(${name}): no SOURCES")
  endif()
  foreach(lib IN LISTS arg_LIBS)
    if(NOT TARGET ${lib})
      message(FATAL_ERROR "velaris_add_test(${name}): ${lib} is not a target")
    endif()
  endforeach()

  set(target test_${name})
  add_executable(${target} ${arg_SOURCES})
  target_link_libraries(${target} PRIVATE ${arg_LIBS})
  if(arg_QTEST)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    set(arg_SINGLE_PROCESS TRUE)
  else()
    target_link_libraries(${target} PRIVATE GTest::gtest_main GTest::gtest)
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE VELARIS_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

  foreach(src IN LISTS arg_SOURCES)
    get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY VELARIS_TEST_SOURCES ${abs})
  endforeach()

  set(props)
  if(arg_TIMEOUT)
    list(APPEND props TIMEOUT ${arg_TIMEOUT})
  endif()
  if(arg_ENVIRONMENT)
    list(LENGTH arg_ENVIRONMENT n)
    if(n GREATER 1)
      message(FATAL_ERROR "velaris_add_test(${name}): ENVIRONMENT takes one VAR=value")
    endif()
    list(APPEND props ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
  if(arg_SINGLE_PROCESS)
    add_test(NAME ${target} COMMAND ${target})
    if(props)
      set_tests_properties(${target} PROPERTIES ${props})
    endif()
  elseif(props)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# Fails the configure step when a *Test.cpp file under tests/ is built by no test program (a test that would
# otherwise never run). Call once, after every test directory has been added.
function(velaris_check_test_sources)
  get_property(built GLOBAL PROPERTY VELARIS_TEST_SOURCES)
  file(GLOB_RECURSE present CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*Test.cpp)
  if(NOT TARGET test_gui)
    # Without Qt 6 the desktop program and its tests are left out on purpose (see src/gui/CMakeLists.txt).
    list(FILTER present EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/tests/gui/")
  endif()
  set(orphans)
  foreach(f IN LISTS present)
    if(NOT f IN_LIST built)
      list(APPEND orphans ${f})
    endif()
  endforeach()
  if(orphans)
    list(JOIN orphans "\n  " text)
    message(FATAL_ERROR "test sources that no test program builds (add them to a velaris_add_test):\n  ${text}")
  endif()
endfunction()

# velaris_add_fuzz: a libFuzzer target (built only with -DVELARIS_FUZZ=ON and clang; scripts/fuzz.sh does
# both).
#
#   velaris_add_fuzz(<name> SOURCES <files...> LIBS <targets...>)
#
# Builds <name> with tests/ on the include path; its seed corpus is the folder corpus/ beside the sources.
function(velaris_add_fuzz name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBS")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_SOURCES)
    message(FATAL_ERROR "velaris_add_fuzz(${name}): needs SOURCES (and LIBS), got ${ARGN}")
  endif()
  foreach(lib IN LISTS arg_LIBS)
    if(NOT TARGET ${lib})
      message(FATAL_ERROR "velaris_add_fuzz(${name}): ${lib} is not a target")
    endif()
  endforeach()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
