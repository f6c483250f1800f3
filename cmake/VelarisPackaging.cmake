# Install rules and the Debian packages.
#
# `cmake --install` puts the programs in bin/, the man pages in share/man/man1/, the documentation in
# share/doc/velaris/, the sample schema scripts and structure files in share/velaris/schema/ and the bash
# completions in share/bash-completion/completions/. Everything is in one of two components:
#
#   cli  velaris-cli, velaris-db, their man pages, completions, documentation and sample schema (no Qt)
#   gui  the desktop program velaris and its man page (Qt 6), built only where Qt 6 is found
#
# CPack makes one Debian package per component: velaris-cli_<version>_amd64.deb and
# velaris_<version>_amd64.deb (which depends on velaris-cli), so a headless server installs no Qt. The
# runtime dependencies come from dpkg-shlibdeps, i.e. from the libraries the programs really link.
# scripts/package.sh builds the packages (Release) and lists their contents.
include(GNUInstallDirs)

set(VELARIS_MAN_DIR ${PROJECT_SOURCE_DIR}/docs/man)
# share/doc/velaris, whatever the project's own name is spelt like (GNUInstallDirs would take "Velaris").
set(VELARIS_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/velaris)

install(TARGETS velaris-cli velaris-db RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cli)
if(TARGET velaris)
  install(TARGETS velaris RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT gui)
endif()

# Man pages, compressed as Debian installs them (gzip -n: no name or time stamp, so builds are repeatable).
find_program(VELARIS_GZIP gzip REQUIRED)
set(velaris_man_pages velaris-cli velaris-db velaris)
set(velaris_man_outputs)
foreach(page IN LISTS velaris_man_pages)
  set(out ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${VELARIS_GZIP} -9 -n -c ${VELARIS_MAN_DIR}/${page}.1 > ${out}
    DEPENDS ${VELARIS_MAN_DIR}/${page}.1
    COMMENT "Compressing the man page ${page}.1"
    VERBATIM)
  list(APPEND velaris_man_outputs ${out})
endforeach()
add_custom_target(velaris_man_pages ALL DEPENDS ${velaris_man_outputs})
install(FILES ${CMAKE_BINARY_DIR}/man/velaris-cli.1.gz ${CMAKE_BINARY_DIR}/man/velaris-db.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT cli)
if(TARGET velaris)
  install(FILES ${CMAKE_BINARY_DIR}/man/velaris.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT gui)
endif()

# Documentation (share/doc/velaris/) and the sample schema (share/velaris/schema/).
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${VELARIS_DOC_DIR} COMPONENT cli)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${VELARIS_DOC_DIR} COMPONENT cli
        PATTERN man EXCLUDE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/schema/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velaris/schema
        COMPONENT cli)

# Bash completion, found by bash-completion on demand by the program's name.
install(FILES ${PROJECT_SOURCE_DIR}/scripts/completion/velaris-cli ${PROJECT_SOURCE_DIR}/scripts/completion/velaris-db
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT cli)

# The Debian packages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velaris)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velaris")
set(CPACK_PACKAGE_CONTACT "Velaris maintainers <velaris@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "carries configuration data of a laboratory information system")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://localhost/velaris")
set(CPACK_DEBIAN_CLI_PACKAGE_NAME velaris-cli)
set(CPACK_DEBIAN_CLI_PACKAGE_SUGGESTS "bash-completion")
set(CPACK_COMPONENT_CLI_DESCRIPTION "Velaris, unattended runs and the database console
velaris-cli runs Velaris scripts and commands without a person (cron, systemd timers);
velaris-db creates and inspects the embedded databases. No Qt is needed.")
set(CPACK_DEBIAN_GUI_PACKAGE_NAME velaris)
set(CPACK_DEBIAN_GUI_PACKAGE_DEPENDS "velaris-cli (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_GUI_DESCRIPTION "Velaris, the desktop program
The Qt 6 desktop program with a page per prepare and refresh task.")
if(TARGET velaris)
  set(CPACK_COMPONENTS_ALL cli gui)
else()
  set(CPACK_COMPONENTS_ALL cli)
endif()
include(CPack)
