# Shared build helpers.

# Tests and benchmarks mirror src/; a mirror folder joins once it holds a CMakeLists.txt.
function(quorix_add_subdirectory_if_present dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# Warnings for our own targets (third-party headers come in as system includes).
function(quorix_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual -Wimplicit-fallthrough -Wno-missing-field-initializers)
endfunction()

# quorix_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library; the include root is src/ so headers are reached as "db/Database.h",
# "core/Engine.h", ...
function(quorix_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  quorix_warnings(${name})
endfunction()

# quorix_layer(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# The library of one src/ folder (a layer). PUBLIC_LIBS names the layers below it that it uses,
# and only those: scripts/check-layers.sh holds the same order and rejects an include that runs
# back up. Every layer is recorded so that startup, which depends on all of them, links them all.
function(quorix_layer name)
  quorix_library(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY QUORIX_LAYERS ${name})
endfunction()

# quorix_test(<name> SOURCES ... LIBS ... [LABELS ...] [QT])
# A GoogleTest executable registered with ctest. QT tests get the shared main()
# that creates an offscreen QApplication.
function(quorix_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE quorix_testmain_qt)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  quorix_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set(env "QT_QPA_PLATFORM=offscreen")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()
