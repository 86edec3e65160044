# Layers of the build: each one globs its folders and builds the objects of one library.

# The .cpp files of the given folders of the checkout, into `var`.
function(quelt_layer_sources var)
  set(files)
  foreach(folder ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# A source under src/ that no layer builds would only show up as a missing symbol later.
function(quelt_check_layered)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp)
  list(REMOVE_ITEM all ${ARGN})
  if(all)
    message(FATAL_ERROR "Sources in no layer (add their folder to one in CMakeLists.txt): ${all}")
  endif()
endfunction()

# Objects of a library: internals hidden, so that only what the public headers declare (with
# default visibility) is exported.
function(quelt_library_objects target)
  set_target_properties(${target} PROPERTIES
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${target}
    PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    PRIVATE ${PROJECT_SOURCE_DIR}/src)
endfunction()

# quelt_libraries(TARGET FILENAME OBJECTS...): lib<FILENAME>.so (target TARGET) and
# lib<FILENAME>.a (target TARGET_static) from the object libraries OBJECTS.
function(quelt_libraries name filename)
  set(objects)
  foreach(target ${ARGN})
    list(APPEND objects $<TARGET_OBJECTS:${target}>)
  endforeach()
  add_library(${name} SHARED ${objects})
  add_library(${name}_static STATIC ${objects})
  set_target_properties(${name} PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  set(exports ${PROJECT_SOURCE_DIR}/cmake/exports.map)
  target_link_options(${name} PRIVATE -Wl,--version-script=${exports})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${exports})
  # A call into another library's internals fails here, not in a user's program. Sanitizer
  # runtimes leave their calls for the program to resolve (clang's do), so not there.
  if(NOT CMAKE_CXX_FLAGS MATCHES "sanitize")
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  set_target_properties(${name} ${name}_static PROPERTIES OUTPUT_NAME ${filename})
  foreach(lib ${name} ${name}_static)
    target_include_directories(${lib} PUBLIC
      $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
      $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    target_link_libraries(${lib} PUBLIC Threads::Threads)
  endforeach()
endfunction()
