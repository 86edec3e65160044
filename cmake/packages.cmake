# Debian packages, made by tools/make-packages: libqueltoem6 (the shared libraries),
# libqueltoem-dev (headers, static libraries, pkg-config files) and queltflash (the program,
# with the libraries linked in, and its man page). Dependencies come from dpkg-shlibdeps.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quelt)
set(CPACK_PACKAGE_VENDOR quelt)
set(CPACK_PACKAGE_CONTACT "quelt maintainers <maintainers@quelt.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development program)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(quelt_runtime_package libqueltoem${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${quelt_runtime_package})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# A shlibs file, for the packages that others build on it.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "device access library for quelt PCI Express video I/O boards
libqueltoem opens boards by an open string, exchanges request records with the board driver
and offers queries, versions, status and control of running boards; a board emulator stands in
for the driver (QUELT_EMULATE). libquelt-bootstrap holds the firmware bootstrap calls, the
board programmers and the built-in images.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libqueltoem-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${quelt_runtime_package} (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "device access library for quelt video I/O boards (development files)
Headers, static libraries and pkg-config files (queltoem: the device access library alone;
quelt: with the firmware bootstrap calls).")

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME queltflash)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION
  "firmware updater for quelt PCI Express video I/O boards
queltflash finds the boards, shows each one with its current firmware and programs the images
it carries, or those of an upgrade configuration file, through the board driver.")

include(CPack)
