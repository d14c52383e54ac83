#!/usr/bin/python3
"""Checks a folder of the eight documents that the program embeds: the
command for kavertin.check_documents (tools/lib/kavertin/check_documents.py),
which says what it checks."""
import os
import sys

lib = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'lib')
os.execve(sys.executable, [sys.executable, '-m', 'kavertin.check_documents', *sys.argv[1:]],
          dict(os.environ, PYTHONPATH=lib))
