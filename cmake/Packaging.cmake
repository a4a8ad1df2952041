# Installation layout and the Debian package.
#   /usr/bin                      vistrel, vistrel-cli, vistrel-sim
#   /usr/lib/<arch>/vistrel       libvistrel_plots.so, the live plots the window loads when opened
#   /usr/share/vistrel            the vehicle database (CarBase.vdb2)
#   /usr/share/applications       the desktop entry; /usr/share/icons/hicolor/scalable/apps the icon
#   /usr/lib/udev/rules.d         the rule for the unit family's USB adapter
#   /usr/share/man/man1           vistrel.1, vistrel-cli.1, vistrel-sim.1 (gzipped)
#   /usr/share/doc/vistrel        copyright and the Debian changelog
# `scripts/package` builds the .deb with CPack; the ctest label "package" checks its contents.
include(GNUInstallDirs)

set(VISTREL_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

foreach(program vistrel vistrel-cli vistrel-sim)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
if(TARGET vistrel_plots)
  install(TARGETS vistrel_plots LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/vistrel)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/data/CarBase.vdb2 DESTINATION ${CMAKE_INSTALL_DATADIR}/vistrel)
install(FILES ${VISTREL_PACKAGING_DIR}/vistrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VISTREL_PACKAGING_DIR}/vistrel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# udev reads /usr/lib/udev/rules.d whatever the prefix: a package installs there.
set(VISTREL_UDEV_DIR lib/udev/rules.d CACHE STRING "udev rules directory, relative to the prefix")
install(FILES ${VISTREL_PACKAGING_DIR}/70-vistrel.rules DESTINATION ${VISTREL_UDEV_DIR})

# Man pages and the changelog are installed gzipped (-n: no name or time stamp, reproducible).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(gz_dir ${CMAKE_BINARY_DIR}/packaging)
set(gz_outputs)
foreach(source man/vistrel.1 man/vistrel-cli.1 man/vistrel-sim.1 changelog)
  get_filename_component(name ${source} NAME)
  if(name STREQUAL "changelog")
    set(name changelog.Debian)
  endif()
  add_custom_command(OUTPUT ${gz_dir}/${name}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${gz_dir}
                     COMMAND ${GZIP_PROGRAM} -9 -n -c ${VISTREL_PACKAGING_DIR}/${source} > ${gz_dir}/${name}.gz
                     DEPENDS ${VISTREL_PACKAGING_DIR}/${source} VERBATIM)
  list(APPEND gz_outputs ${gz_dir}/${name}.gz)
endforeach()
add_custom_target(vistrel_packaging_files ALL DEPENDS ${gz_outputs})
install(FILES ${gz_dir}/vistrel.1.gz ${gz_dir}/vistrel-cli.1.gz ${gz_dir}/vistrel-sim.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VISTREL_PACKAGING_DIR}/copyright ${gz_dir}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vistrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "GPS Vistrel developers <vistrel@vistrel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "service tool for QT- family GPS tracking units")
set(CPACK_PACKAGE_DESCRIPTION "GPS Vistrel shows the live state of a GPS tracking unit, reads and
writes its configuration, calibrates fuel tank probes and writes the
installation report. The unit is reached over a serial port, the unit
family's USB adapter or TCP (remote mode). The package holds the window
(vistrel), the command line tool (vistrel-cli) and a unit simulator
(vistrel-sim).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vistrel.example/")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The package test: builds the .deb, unpacks it into a temporary tree and checks the files. Only a
# build with the window and without sanitizers makes the package that is shipped.
if(VISTREL_TESTS AND VISTREL_GUI AND NOT VISTREL_SANITIZE)
  add_test(NAME package_contents
           COMMAND ${CMAKE_SOURCE_DIR}/tests/package/package_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(package_contents PROPERTIES LABELS package SKIP_RETURN_CODE 77 TIMEOUT 900)
endif()
