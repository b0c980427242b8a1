# The release as packaging/debian/changelog records it: its top entry must carry the version that
# project() declares (the one place the version is written), and its date is the release date of
# the AppStream metadata and, unless SOURCE_DATE_EPOCH is set, the timestamp of every generated
# file and of the package (so two builds of one commit give the same bytes).
set(TARNWICK_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TARNWICK_CHANGELOG})
file(STRINGS ${TARNWICK_CHANGELOG} changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^tarnwick \\(([^)]+)\\)")
  message(FATAL_ERROR "${TARNWICK_CHANGELOG}: the first line must be 'tarnwick (VERSION) ...'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${TARNWICK_CHANGELOG}: the top entry is version ${CMAKE_MATCH_1}, the project is "
                      "${PROJECT_VERSION}; add an entry for ${PROJECT_VERSION}")
endif()
file(STRINGS ${TARNWICK_CHANGELOG} changelog_trailer REGEX "^ -- .*  " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- .*  " "" changelog_date "${changelog_trailer}")

find_program(TARNWICK_DATE date REQUIRED)
execute_process(COMMAND ${TARNWICK_DATE} -u -d "${changelog_date}" +%s
                OUTPUT_VARIABLE changelog_epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE date_failed)
if(date_failed OR NOT changelog_epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "${TARNWICK_CHANGELOG}: cannot read the date '${changelog_date}' of the top entry")
endif()
execute_process(COMMAND ${TARNWICK_DATE} -u -d @${changelog_epoch} +%Y-%m-%d
                OUTPUT_VARIABLE TARNWICK_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(TARNWICK_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  set(TARNWICK_SOURCE_DATE_EPOCH ${changelog_epoch})
endif()

# The IDE's AppStream component id (the name of its metainfo file); it never changes once released.
set(TARNWICK_APPSTREAM_ID io.github.tarnwick.tarnwick)
