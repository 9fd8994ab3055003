"""The identifier lists the code and the generators share, read from the code's own lists.

    sound_ids()  foundation/SoundIds.def   SOUND_ID(name, number)
    fx_ids()     effects/FxIds.def         FX_ID(name, number)
    help_ids()   frontend/MenuHelp.h       the help pages of enum EUnlockHelp (NAME = number)

Each gives (name, number) rows in number order. The .def files are the one place these ids are
written: the C++ enumerations and their name tables are made from them.
"""

import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def read_ids(relative_path, macro):
    with open(os.path.join(ROOT, relative_path), encoding="utf-8") as f:
        rows = [(m.group(1), int(m.group(2))) for m in re.finditer(macro + r"\((\w+), (\d+)\)", f.read())]
    return sorted(rows, key=lambda r: r[1])


def sound_ids():
    return read_ids(os.path.join("foundation", "SoundIds.def"), "SOUND_ID")


def fx_ids():
    return read_ids(os.path.join("effects", "FxIds.def"), "FX_ID")


def help_ids():
    with open(os.path.join(ROOT, "frontend", "MenuHelp.h"), encoding="utf-8") as f:
        body = re.search(r"enum EUnlockHelp[^{]*\{([^}]*)\}", f.read()).group(1)
    rows = [(m.group(1), int(m.group(2))) for m in re.finditer(r"(\w+) = (-?\d+)", body)]
    return sorted((r for r in rows if r[1] >= 0), key=lambda r: r[1])


class Names:
    """Ids looked up by name, as the generators write them: names[n] is n, once n is in the list."""

    def __init__(self, rows, what):
        self.known = {name for name, _ in rows}
        self.what = what

    def __getitem__(self, name):
        if name not in self.known:
            raise KeyError("%s is not a %s id" % (name, self.what))
        return name


def sound_names():
    return Names(sound_ids(), "sound")


def fx_names():
    return Names(fx_ids(), "effect")
