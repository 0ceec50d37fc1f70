"""Parses every vCard file given with python3-vobject (as ANSI text) and prints one line per
file: its name, the family and given names, the number of lines, and the first work address
street and city when there is one. Exits non-zero when a file does not parse."""
import sys

import vobject

for path in sys.argv[1:]:
    with open(path, "rb") as f:
        text = f.read().decode("cp1252")
    card = vobject.readOne(text)
    if card.name != "VCARD" or card.version.value != "2.1":
        sys.exit("%s: not a vCard 2.1" % path)
    n = card.n.value
    street = city = ""
    for adr in card.contents.get("adr", []):
        if "WORK" in adr.singletonparams:
            street, city = adr.value.street, adr.value.city
            break
    print("%s|%s|%s|%d|%r|%s" % (path.rsplit("/", 1)[-1], n.family, n.given, len(list(card.getChildren())), street, city))
