#!/usr/bin/env bash
# Stands in for a test whose outside program was not found when the build was configured: fails
# when TARNWICK_REQUIRE_TOOLS is set (CI), otherwise reports a skip (exit 77) with the reason.
# Usage: missing_tool.sh TEST-NAME DEBIAN-PACKAGE
echo "$1 needs the Debian package $2, which is not installed"
if [ -n "${TARNWICK_REQUIRE_TOOLS:-}" ] && [ "${TARNWICK_REQUIRE_TOOLS}" != 0 ]; then
  exit 1
fi
exit 77
