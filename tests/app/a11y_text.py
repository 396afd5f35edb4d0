#!/usr/bin/python3
"""Reads texts of the running program through the accessibility bus, as a
screen reader would, for the end-to-end test of the event window.

  a11y_text.py result            the rating window's result label
  a11y_text.py cell ROW COLUMN   a cell of the event window's player table
  a11y_text.py edit              the player's rating in the rating window
  a11y_text.py box [TITLE]       the texts of the error box, or of the
                                 window titled TITLE
"""
import sys

import pyatspi


def children(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child


def find(node, test):
    if test(node):
        return node
    for child in children(node):
        found = find(child, test)
        if found is not None:
            return found
    return None


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "xadrelo":
            return app
    sys.exit("xadrelo is not on the accessibility bus")


def frame(app, title):
    found = find(app, lambda n: n.getRoleName() in ("frame", "filler", "window", "dialog", "alert") and n.name == title)
    if found is None:
        sys.exit("no window " + repr(title))
    return found


def main():
    app = application()
    what = sys.argv[1]
    if what in ("result", "edit"):
        window = frame(app, "Xadrelo")
        nodes = list(children(window))
        if what == "result":
            # The result label follows its caption.
            names = [n.name for n in nodes]
            print(nodes[names.index("Rating Resultante:") + 1].name)
        else:
            edits = [n for n in nodes if n.getRoleName() == "text"]
            texts = [e.queryText().getText(0, -1) for e in edits]
            # By default the player's rating (Edit3), which comes first.
            print(texts[int(sys.argv[2]) if len(sys.argv) > 2 else 0])
    elif what == "box":
        if len(sys.argv) > 2:
            box = frame(app, sys.argv[2])
        else:
            # The error box, titled with the program's name as its window is.
            box = find(app, lambda n: n.getRoleName() in ("dialog", "alert") and n.name == "Xadrelo")
            if box is None:
                sys.exit("no error box")
        labels = []

        def collect(node):
            if node.getRoleName() == "label" and node.name:
                labels.append(node.name)
            for child in children(node):
                collect(child)

        collect(box)
        print("\n".join(labels))
    elif what == "cell":
        row, column = int(sys.argv[2]), int(sys.argv[3])
        table = find(app, lambda n: n.getRoleName() == "table" and n.name == "Jogadores")
        print(table.queryTable().getAccessibleAt(row, column).name)


main()
