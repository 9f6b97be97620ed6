#!/usr/bin/env python3
"""Reads the running window through AT-SPI, as a screen reader does: every control, column and
status cell has a name and a role, and the summary's text is readable once Convert has run.
Usage: atspi_tree.py  (the window is already starting, QT_ACCESSIBILITY=1)"""
import sys
import time

import pyatspi

DEADLINE = time.monotonic() + 60


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def find_app():
    while time.monotonic() < DEADLINE:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name in ("lumetra-converter", "Lumetra Converter"):
                return app
        time.sleep(0.2)
    fail("the window never appeared on the accessibility bus")


def walk(node, depth=0):
    yield node, depth
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def named(app, role, name):
    for node, _ in walk(app):
        if node.getRole() == role and node.name == name:
            return node
    return None


# Roles a user reaches or reads, which must say what they are.
NAMED_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE,
    pyatspi.ROLE_TABLE_CELL,
    pyatspi.ROLE_COLUMN_HEADER, pyatspi.ROLE_MENU, pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_TOOL_BAR, pyatspi.ROLE_PROGRESS_BAR,
}


def main():
    app = find_app()
    convert = None
    while time.monotonic() < DEADLINE and convert is None:
        convert = named(app, pyatspi.ROLE_PUSH_BUTTON, "Convert")
        time.sleep(0.2)
    if convert is None:
        fail("no push button named Convert")
    convert.queryAction().doAction(0)
    summary = None
    while time.monotonic() < DEADLINE:
        for node, _ in walk(app):
            if node.getRole() == pyatspi.ROLE_LABEL and node.name.startswith("Converted "):
                summary = node
        if summary is not None:
            break
        time.sleep(0.2)
    if summary is None:
        fail("the summary's text never became readable")
    print("summary: " + summary.name)
    if "2 of 2" not in summary.name:
        fail("summary: " + summary.name)
    # The picture beside it says how the run ended.
    if not any(node.name == "Done" and node.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_IMAGE,
                                                            pyatspi.ROLE_ICON)
               for node, _ in walk(app)):
        fail("the state picture has no name")

    unnamed = []
    seen = 0
    for node, _ in walk(app):
        role = node.getRole()
        states = node.getState()
        if not states.contains(pyatspi.STATE_SHOWING):
            continue
        seen += 1
        if role == pyatspi.ROLE_UNKNOWN:
            unnamed.append("a control without a role in " + (node.parent.getRoleName() if node.parent else "?"))
        if role in NAMED_ROLES:
            name = node.name.replace("&", "").strip()
            # A text box may be named by its label instead.
            labelled = any(r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                           for r in node.getRelationSet())
            if not name and not labelled:
                unnamed.append("%s in %s" % (node.getRoleName(),
                                             node.parent.getRoleName() if node.parent else "?"))
    if unnamed:
        fail("without a name: " + ", ".join(unnamed))
    # The list's columns and its status cells.
    table = None
    for node, _ in walk(app):
        if node.getRole() in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE) and \
                node.name == "Files to convert":
            table = node
    if table is None:
        fail("no table named Files to convert")
    face = table.queryTable()
    columns = [face.getColumnDescription(c) for c in range(face.nColumns)]
    if columns != ["Status", "File Name", "Result"]:
        fail("columns: %r" % columns)
    cells = [face.getAccessibleAt(r, 0).name for r in range(face.nRows)]
    if sorted(cells) != ["Converted", "Converted"]:
        fail("status cells: %r" % cells)
    print("read %d showing objects, all named" % seen)


main()
