#!/bin/sh
# in_temp_dir.sh COMMAND [ARG...]: runs the command in a fresh temporary folder, removed after.
# Tests that start the game itself go through it: the game writes into its working folder.
dir="$(mktemp -d)" || exit 1
cd "$dir" || exit 1
"$@"
status=$?
cd / && rm -rf "$dir"
exit $status
