# Layers of the build. Each layer is an object library with an include root of its own in the
# build tree (layers/<name>/): a link named after the layer's folder ("support" to src/support)
# and links to the public headers the layer owns. A target sees a layer's headers only when it
# links the layer, so a source that includes a layer its target does not use fails to compile.

# quelt_layer(NAME [FOLDER folder] [SOURCES files...] [HEADERS headers...] [USES layers...]
#             [CALLS layers...]) makes the object library layer_NAME.
#   FOLDER   a folder of the checkout: its .cpp files, and its headers as "<folder name>/x.h"
#   HEADERS  the headers of include/ that the layer owns
#   USES     the layers whose headers its sources include (and whose functions they call)
#   CALLS    layers above it that it calls through declarations of its own: their objects come
#            with it into every program (quelt_link_layers), their headers do not
function(quelt_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "SOURCES;HEADERS;USES;CALLS")
  set(root ${PROJECT_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  set(sources ${arg_SOURCES})
  if(arg_FOLDER)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${arg_FOLDER}/*.cpp)
    list(APPEND sources ${found})
    set_property(GLOBAL APPEND PROPERTY QUELT_LAYERED_SOURCES ${found})
    get_filename_component(folder_name ${arg_FOLDER} NAME)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${arg_FOLDER} ${root}/${folder_name} SYMBOLIC)
  endif()
  foreach(header ${arg_HEADERS})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/include/${header} ${root}/${header} SYMBOLIC)
  endforeach()

  add_library(layer_${name} OBJECT ${sources})
  # Internals hidden, so that the libraries export only what the public headers declare (with
  # default visibility).
  set_target_properties(layer_${name} PROPERTIES
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    QUELT_LAYER_LINKS "${arg_USES};${arg_CALLS}")
  target_include_directories(layer_${name} PUBLIC ${root})
  foreach(used ${arg_USES})
    target_link_libraries(layer_${name} PUBLIC layer_${used})
  endforeach()
  target_link_libraries(layer_${name} PUBLIC Threads::Threads)
endfunction()

# A source under src/ that no layer builds would only show up as a missing symbol later.
function(quelt_check_layered)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp)
  get_property(layered GLOBAL PROPERTY QUELT_LAYERED_SOURCES)
  list(REMOVE_ITEM all ${layered})
  if(all)
    message(FATAL_ERROR "Sources in no layer (add their folder to one in CMakeLists.txt): ${all}")
  endif()
endfunction()

# The given layers and every layer they need at link time, into `var`.
function(quelt_layer_closure var)
  set(closure)
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending layer)
    if(NOT layer IN_LIST closure)
      list(APPEND closure ${layer})
      get_target_property(links layer_${layer} QUELT_LAYER_LINKS)
      list(APPEND pending ${links})
    endif()
  endwhile()
  set(${var} ${closure} PARENT_SCOPE)
endfunction()

# quelt_link_layers(TARGET layers...): a program (a test, a benchmark) that reaches these
# layers' headers and those of what they use, with the objects of every layer it needs.
# (A program gets the objects only of the object libraries it links itself.)
function(quelt_link_layers target)
  foreach(layer ${ARGN})
    target_link_libraries(${target} PRIVATE layer_${layer})
  endforeach()
  quelt_layer_closure(closure ${ARGN})
  foreach(layer ${closure})
    if(NOT layer IN_LIST ARGN)
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:layer_${layer}>)
    endif()
  endforeach()
endfunction()

# quelt_libraries(TARGET FILENAME LAYERS...): lib<FILENAME>.so (target TARGET) and
# lib<FILENAME>.a (target TARGET_static) from the objects of the layers.
function(quelt_libraries name filename)
  set(objects)
  foreach(layer ${ARGN})
    list(APPEND objects $<TARGET_OBJECTS:layer_${layer}>)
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
