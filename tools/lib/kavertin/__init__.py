"""The project's Python: the documents' pipeline (documents/) and the readers
of the main window's description. Run its commands as
`python3 -m kavertin.MODULE` with tools/lib on PYTHONPATH (tools/lib/python.sh)."""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
