#!/bin/sh
# Strips a program for the package as Debian's own tools do, dropping the
# compiler's .comment and .note sections as well.
exec strip --remove-section=.comment --remove-section=.note "$@"
