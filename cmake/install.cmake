# What `cmake --install` puts where, by package component: runtime (the shared libraries),
# development (headers, static libraries, pkg-config files) and program (queltflash).

install(TARGETS queltoem quelt_bootstrap
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
    NAMELINK_COMPONENT development)
install(TARGETS queltoem_static quelt_bootstrap_static
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(TARGETS queltflash RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
set(manpage ${PROJECT_SOURCE_DIR}/tools/queltflash/queltflash.1)
if(EXISTS ${manpage})
  # Compressed as Debian keeps its manual pages; -n leaves out the time, so it is reproducible.
  add_custom_command(OUTPUT queltflash.1.gz
    COMMAND sh -c "gzip -9nc '${manpage}' > queltflash.1.gz"
    DEPENDS ${manpage} VERBATIM)
  add_custom_target(queltflash_manpage ALL DEPENDS queltflash.1.gz)
  add_dependencies(deliverables queltflash_manpage)
  install(FILES ${PROJECT_BINARY_DIR}/queltflash.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
endif()

file(GLOB QUELT_PUBLIC_HEADERS ${PROJECT_SOURCE_DIR}/include/*.h)
install(FILES ${QUELT_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  COMPONENT development)

# The pkg-config files find the prefix from their own place, so an installed tree can move.
file(RELATIVE_PATH QUELT_PC_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
foreach(pc queltoem quelt)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT development)
endforeach()
