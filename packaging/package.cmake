# The documents that go with the programs, and the Debian package CPack
# builds from an install (scripts/build-deb.sh runs it with Debian's build
# flags). Included from the top-level CMakeLists.txt so that CPack's
# configuration lands at the top of the build folder.
set(MWT_MAINTAINER "The wave workshop team <dev@example.invalid>")
string(SUBSTRING "${MWT_RELEASE_DATE}" 0 4 MWT_RELEASE_YEAR)
execute_process(COMMAND date -u -R -d "${MWT_RELEASE_DATE}"
                OUTPUT_VARIABLE MWT_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

set(packaging_dir ${CMAKE_CURRENT_BINARY_DIR}/packaging)
configure_file(packaging/copyright.in ${packaging_dir}/copyright @ONLY)
configure_file(packaging/changelog.in ${packaging_dir}/changelog @ONLY)
add_custom_command(
  OUTPUT ${packaging_dir}/changelog.gz
  COMMAND gzip -9nkf ${packaging_dir}/changelog
  DEPENDS ${packaging_dir}/changelog
  VERBATIM)
add_custom_target(package_documents ALL DEPENDS ${packaging_dir}/changelog.gz)

install(FILES README.md ${packaging_dir}/copyright ${packaging_dir}/changelog.gz
        DESTINATION ${MWT_INSTALL_DOCDIR})
install(FILES examples/evolving_tone.snd DESTINATION ${MWT_INSTALL_DOCDIR}/examples)
install(DIRECTORY examples/waves DESTINATION ${MWT_INSTALL_DOCDIR}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${MWT_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "The wave workshop team")
set(CPACK_PACKAGE_CONTACT "${MWT_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "wave and wavetable tools for the Waldorf Microwave synthesizers")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Programs that make user waves and user wavetables for the Waldorf
Microwave and Microwave II/XT wavetable synthesizers and bring them into the
instrument as SysEx messages, exact to the byte:

 * tavrine resynthesises a recorded sound (.snd, WAV, AIFF, FLAC, ...) into
   a 64-wave wavetable that follows the timbre of the sound over time at
   any pitch;
 * velmora turns a start and an end .wav into two wave dumps and a
   wavetable, reshapes them harmonically and uploads them over MIDI;
 * ostrane designs a 61-wave wavetable from drawn harmonic level curves,
   writes it and uploads it over MIDI;
 * mwsyx looks into, checks, draws, converts between the models, exports
   as a WAV wavetable and sends the instruments' SysEx files.

The window programs send through the ALSA sequencer or JACK.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "alsa-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
