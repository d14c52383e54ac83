"""The documents' pipeline: Markdown sources to Word 97-2003 files, and their proof."""
