#!/usr/bin/env python3
"""Fills the context-number map of a Windows help file from its topic names.

halibut writes a help file's topics with their names (the |CONTEXT tree: hash of the name ->
topic offset) but leaves the map from context numbers to topics (|CTXOMAP) empty, so a program
that asks the help viewer for a topic by number finds nothing. This step fills it:

    helpmap.py HELPFILE SOURCE.but HEADER...

The topic names are those the source declares (\\cfg{winhelp-topic}{NAME}); a name that a header
defines as a number (#define NAME 10001) gets that number in the map. A topic answers more
numbers through \\cfg{zb-help-context}{NAME} in its section (halibut passes over the directive):
NAME's number then opens that topic too; before the first section it opens the contents. So
many control ids of a window can open the one topic about it. The new map is written as a
fresh internal file at the end of the help file and the internal directory is pointed at it;
everything else stays byte for byte as halibut wrote it.

Fails (exit 1, saying why) on a file that is not a help file, a named topic the file does not
hold, two topics given one number, an added context that no header numbers, or one in a
section that has no topic name.
"""
import re
import struct
import sys

HELP_MAGIC = 0x00035F3F
BTREE_MAGIC = 0x293B
FILE_HEADER = 9  # reserved space, used space, flags
BTREE_HEADER = 38
MAP_FILE = "|CTXOMAP"
CONTENTS_TOPIC = "Top"  # halibut's name of the contents topic (the title page)


class HelpFileError(Exception):
    pass


def topic_hash(name):
    """The help viewer's hash of a topic name: base 43 over a folded alphabet, 32-bit signed."""
    value = 0
    for ch in name:
        if "A" <= ch <= "Z":
            digit = ord(ch) - ord("A") + 17
        elif "a" <= ch <= "z":
            digit = ord(ch) - ord("a") + 17
        elif "1" <= ch <= "9":
            digit = ord(ch) - ord("0")
        elif ch == "0":
            digit = 10
        elif ch == ".":
            digit = 12
        elif ch == "_":
            digit = 13
        else:
            continue
        value = (value * 43 + digit) & 0xFFFFFFFF
    return value - (1 << 32) if value >= 1 << 31 else value


def _unpack(fmt, data, offset):
    try:
        return struct.unpack_from(fmt, data, offset)
    except struct.error:
        raise HelpFileError("cut short at offset %d" % offset) from None


def _btree_leaves(data, file_offset, read_key):
    """Yields (key, value, value offset) of every leaf entry of the B+ tree of an internal file.

    read_key(data, pos) -> (key, pos after the key); every value is a 32-bit number."""
    head = file_offset + FILE_HEADER
    magic, _flags, page_size = _unpack("<HHH", data, head)
    if magic != BTREE_MAGIC or page_size <= 0:
        raise HelpFileError("no B+ tree at offset %d" % head)
    _zero, _splits, root, _neg, total, levels, _entries = _unpack("<hhhhhhi", data, head + 22)
    first_page = head + BTREE_HEADER

    def page_at(number):
        if not 0 <= number < total:
            raise HelpFileError("B+ tree page %d out of range" % number)
        return first_page + number * page_size

    # Down the first entries to the first leaf, then along the chain of leaves.
    page = root
    for _ in range(levels - 1):
        pos = page_at(page)
        _unused, _count, page = _unpack("<Hhh", data, pos)
    seen = set()
    while page != -1:
        if page in seen:
            raise HelpFileError("the leaves of a B+ tree run in a circle")
        seen.add(page)
        pos = page_at(page)
        _unused, count, _previous, following = _unpack("<Hhhh", data, pos)
        pos += 8
        for _ in range(count):
            key, pos = read_key(data, pos)
            (value,) = _unpack("<i", data, pos)
            yield key, value, pos
            pos += 4
        page = following


def _read_name(data, pos):
    end = data.find(b"\0", pos)
    if end < 0:
        raise HelpFileError("a file name without its end")
    return data[pos:end].decode("latin-1"), end + 1


def _read_hash(data, pos):
    (value,) = _unpack("<i", data, pos)
    return value, pos + 4


def read_directory(data):
    """Internal file name -> (offset of its header, offset of the directory entry's value)."""
    if len(data) < 16:
        raise HelpFileError("too short for a help file")
    magic, directory, _free, _size = _unpack("<IiiI", data, 0)
    if magic != HELP_MAGIC:
        raise HelpFileError("not a Windows help file")
    files = {}
    for name, offset, at in _btree_leaves(data, directory, _read_name):
        files[name] = (offset, at)
    return files


def read_contexts(data, files):
    """Topic-name hash -> topic offset, from |CONTEXT."""
    if "|CONTEXT" not in files:
        raise HelpFileError("the file has no topic names")
    return {h: offset for h, offset, _ in _btree_leaves(data, files["|CONTEXT"][0], _read_hash)}


def read_map(data, files):
    """The context-number map as a list of (number, topic offset)."""
    if MAP_FILE not in files:
        return []
    start = files[MAP_FILE][0] + FILE_HEADER
    (count,) = _unpack("<H", data, start)
    return [_unpack("<iI", data, start + 2 + 8 * i) for i in range(count)]


def fill_map(data, numbered_topics):
    """Returns the help file with its map set to numbered_topics (number -> topic name)."""
    files = read_directory(data)
    if MAP_FILE not in files:
        raise HelpFileError("the file has no %s to fill" % MAP_FILE)
    contexts = read_contexts(data, files)
    entries = []
    for number, name in sorted(numbered_topics.items()):
        offset = contexts.get(topic_hash(name))
        if offset is None:
            raise HelpFileError("no topic named %s" % name)
        entries.append((number, offset))
    body = struct.pack("<H", len(entries)) + b"".join(struct.pack("<iI", n, o) for n, o in entries)
    new_file = struct.pack("<IIB", FILE_HEADER + len(body), len(body), 0) + body
    out = bytearray(data)
    struct.pack_into("<i", out, files[MAP_FILE][1], len(out))
    out += new_file
    struct.pack_into("<I", out, 12, len(out))
    return bytes(out)


def topic_contexts(source_text):
    """(context name, topic name) pairs in source order: every named topic under its own name,
    and every added context under the topic of the section it stands in."""
    pairs = []
    topic = CONTENTS_TOPIC
    directive = re.compile(r"\\cfg\{(winhelp-topic|zb-help-context)\}\{([^}]*)\}")
    for number, line in enumerate(source_text.splitlines(), 1):
        if line.lstrip().startswith("\\#"):
            continue  # a comment may name the directives
        if re.match(r"\s*\\(?:U|C|H|A|S\d*)(?:[\s{]|$)", line):
            topic = None  # a new section: no name until it gives one
        for kind, name in directive.findall(line):
            if kind == "winhelp-topic":
                topic = name
                pairs.append((name, name))
            elif topic is None:
                raise HelpFileError("line %d: context %s in a section without a topic name"
                                    % (number, name))
            else:
                pairs.append((name, topic))
    return pairs


def defined_numbers(header_text):
    numbers = {}
    for name, value in re.findall(r"^\s*#\s*define\s+(\w+)\s+\(?\s*(0[xX][0-9a-fA-F]+|\d+)\b",
                                  header_text, re.MULTILINE):
        numbers[name] = int(value, 0)
    return numbers


def numbered_topics(pairs, numbers):
    """number -> topic name for every context that has a number; two topics on one number fail,
    and so does an added context without a number (a topic's own name may have none)."""
    result = {}
    for context, topic in pairs:
        if context not in numbers:
            if context != topic:
                raise HelpFileError("no header gives %s a number" % context)
            continue
        number = numbers[context]
        if number in result and result[number] != topic:
            raise HelpFileError("%s and %s have the same number %d" % (result[number], topic, number))
        result[number] = topic
    return result


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        print("usage: helpmap.py HELPFILE SOURCE.but HEADER...", file=sys.stderr)
        return 2
    help_path, source_path, headers = argv[0], argv[1], argv[2:]
    try:
        with open(source_path, encoding="latin-1") as f:
            pairs = topic_contexts(f.read())
        numbers = {}
        for header in headers:
            with open(header, encoding="latin-1") as f:
                numbers.update(defined_numbers(f.read()))
        with open(help_path, "rb") as f:
            data = f.read()
        data = fill_map(data, numbered_topics(pairs, numbers))
        with open(help_path, "wb") as f:
            f.write(data)
    except (OSError, HelpFileError) as error:
        print("helpmap.py: %s: %s" % (help_path, error), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
