#!/usr/bin/env python3
"""Every string id of the language module has one text.

The resource compiler takes two string-table entries of one number without a word and keeps only
one of them, so a new id that happens to reuse a number silently replaces a text the program
shows elsewhere. This reads the string tables of the module's sources, resolves the names
through the id headers, and fails for a number that carries two different texts (an id shared on
purpose, by two names for one text, stays allowed).

usage: string_ids_test.py RESOURCES_FOLDER
"""
import collections
import glob
import os
import re
import sys


def main(folder):
    headers = [os.path.join(folder, 'resource.h')] + glob.glob(os.path.join(folder, 'ids', '*.h'))
    numbers = {}
    for header in headers:
        with open(header, encoding='latin-1') as f:
            for m in re.finditer(r'^\s*#define\s+(\w+)\s+(0x[0-9A-Fa-f]+|\d+)\b', f.read(), re.M):
                numbers[m.group(1)] = int(m.group(2), 0)
    sources = [os.path.join(folder, 'ZBResENU.rc')] + glob.glob(os.path.join(folder, 'rc', '*.rc'))
    texts = collections.defaultdict(set)
    where = collections.defaultdict(list)
    unknown = []
    for source in sources:
        with open(source, encoding='latin-1') as f:
            text = f.read()
        for table in re.finditer(r'^STRINGTABLE\b.*?^BEGIN\s*$(.*?)^END\s*$', text, re.S | re.M):
            for line in table.group(1).splitlines():
                m = re.match(r'\s*(\w+)\s*,?\s*("(?:[^"]|"")*")', line)
                if not m:
                    continue
                name = m.group(1)
                number = int(name, 0) if name[0].isdigit() else numbers.get(name)
                if number is None:
                    unknown.append(f'{os.path.basename(source)}: {name}')
                    continue
                texts[number].add(m.group(2))
                where[number].append(f'{name} ({os.path.basename(source)})')
    failures = [f'string {n} has {len(t)} different texts: ' + ', '.join(where[n])
                for n, t in sorted(texts.items()) if len(t) > 1]
    failures += [f'no number for the string id {u}' for u in unknown]
    for failure in failures:
        print(failure)
    if not texts:
        print('no string tables read')
        return 1
    print(f'{len(texts)} string ids, {len(failures)} faults')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
