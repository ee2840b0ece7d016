#!/usr/bin/env python3
"""Tests of helpmap.py on help files that halibut writes from a small source of our own.

    helpmap_test.py [HALIBUT]
"""
import os
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import helpmap  # noqa: E402

HALIBUT = "halibut"

SOURCE = r"""
\title Test Help

\# A comment may name \cfg{zb-help-context}{NOT_A_CONTEXT} without adding it.

\cfg{zb-help-context}{HIDW_WHOLE}

\preamble Before the first section.

\U First topic

\cfg{winhelp-topic}{HIDT_FIRST}

\cfg{zb-help-context}{HIDW_PART} \cfg{zb-help-context}{HIDW_OTHER_PART}

The first.

\U Second topic

\cfg{winhelp-topic}{HIDT_SECOND}

The second.

\U Unnumbered topic

\cfg{winhelp-topic}{plain_name}

Has no number.
"""

HEADER = """
#define HIDT_FIRST 10001
#define HIDW_WHOLE 59648
#define HIDW_PART 7003
#define HIDW_OTHER_PART 7004
#define HIDT_SECOND (0x20000)  // a page's context
#define OTHER_ID 7
"""


def halibut_file(folder, source=SOURCE):
    but = os.path.join(folder, "t.but")
    hlp = os.path.join(folder, "t.hlp")
    with open(but, "w") as f:
        f.write(source)
    subprocess.run([HALIBUT, "--winhelp=" + hlp, but], check=True)
    with open(hlp, "rb") as f:
        return f.read()


class HelpMapTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.data = halibut_file(cls.folder.name)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    # The hash is the viewer's: every topic name of the source finds its topic, case aside.
    def test_topic_names_hash_to_the_topics_halibut_wrote(self):
        files = helpmap.read_directory(self.data)
        contexts = helpmap.read_contexts(self.data, files)
        for name in ["HIDT_FIRST", "hidt_first", "HIDT_SECOND", "plain_name"]:
            self.assertIn(helpmap.topic_hash(name), contexts, name)
        self.assertNotIn(helpmap.topic_hash("HIDT_THIRD"), contexts)
        self.assertEqual(helpmap.read_map(self.data, files), [], "halibut leaves the map empty")

    # Filled: one entry per number, in number order, at its topic's offset (an added context at
    # its section's topic, one before the first section at the contents); the rest of the file as
    # it was, and filling again replaces the map rather than adding to it.
    def test_the_map_points_each_number_at_its_topic(self):
        numbers = helpmap.defined_numbers(HEADER)
        topics = helpmap.numbered_topics(helpmap.topic_contexts(SOURCE), numbers)
        self.assertEqual(topics, {10001: "HIDT_FIRST", 0x20000: "HIDT_SECOND", 59648: "Top",
                                  7003: "HIDT_FIRST", 7004: "HIDT_FIRST"})
        filled = helpmap.fill_map(self.data, topics)
        files = helpmap.read_directory(filled)
        contexts = helpmap.read_contexts(filled, files)
        first = contexts[helpmap.topic_hash("HIDT_FIRST")]
        expected = [(7003, first), (7004, first), (10001, first),
                    (59648, contexts[helpmap.topic_hash("Top")]),
                    (0x20000, contexts[helpmap.topic_hash("HIDT_SECOND")])]
        self.assertEqual(helpmap.read_map(filled, files), expected)
        self.assertEqual(contexts[helpmap.topic_hash("Top")], 0, "the contents come first")
        self.assertEqual(struct.unpack_from("<I", filled, 12)[0], len(filled))
        changed = [i for i in range(len(self.data)) if self.data[i] != filled[i]]
        self.assertTrue(all(12 <= i < 16 or abs(i - files["|CTXOMAP"][1]) < 4 for i in changed),
                        changed)
        again = helpmap.fill_map(filled, topics)
        self.assertEqual(helpmap.read_map(again, helpmap.read_directory(again)), expected)

    def test_the_command_fills_the_file_in_place(self):
        with tempfile.TemporaryDirectory() as folder:
            halibut_file(folder)
            header = os.path.join(folder, "ids.h")
            with open(header, "w") as f:
                f.write(HEADER)
            hlp = os.path.join(folder, "t.hlp")
            self.assertEqual(helpmap.main([hlp, os.path.join(folder, "t.but"), header]), 0)
            with open(hlp, "rb") as f:
                data = f.read()
            numbers = [n for n, _ in helpmap.read_map(data, helpmap.read_directory(data))]
            self.assertEqual(numbers, [7003, 7004, 10001, 59648, 0x20000])

    # What must stop the build, saying why.
    def test_failures(self):
        cases = [
            ("not a help file", lambda: helpmap.fill_map(b"MZ" + b"\0" * 100, {})),
            ("too short", lambda: helpmap.fill_map(self.data[:10], {})),
            ("cut short", lambda: helpmap.fill_map(self.data[:len(self.data) // 2], {1: "HIDT_FIRST"})),
            ("a topic the file lacks", lambda: helpmap.fill_map(self.data, {5: "HIDT_THIRD"})),
            ("two topics on one number",
             lambda: helpmap.numbered_topics([("A", "A"), ("B", "B")], {"A": 3, "B": 3})),
            ("an added context on another topic's number",
             lambda: helpmap.numbered_topics([("A", "A"), ("C", "B")], {"A": 3, "C": 3})),
            ("an added context without a number",
             lambda: helpmap.numbered_topics([("A", "A"), ("C", "A")], {"A": 3})),
            ("an added context in a section without a topic name",
             lambda: helpmap.topic_contexts("\\U One\n\n\\cfg{zb-help-context}{C}\n")),
        ]
        for why, call in cases:
            with self.subTest(why):
                self.assertRaises(helpmap.HelpFileError, call)
        # The command says so and fails instead of writing a file without its map.
        with tempfile.TemporaryDirectory() as folder:
            bad = os.path.join(folder, "bad.hlp")
            with open(bad, "wb") as f:
                f.write(b"not help")
            source = os.path.join(folder, "t.but")
            with open(source, "w") as f:
                f.write(SOURCE)
            self.assertEqual(helpmap.main([bad, source]), 1)

    # Numbers as the resource headers write them: decimal, hex, in parentheses, with comments.
    def test_header_numbers(self):
        text = "#define A 12\n  #  define B 0x1F // x\n#define C (40)\n#define D E\n#define F\n"
        self.assertEqual(helpmap.defined_numbers(text), {"A": 12, "B": 31, "C": 40})


if __name__ == "__main__":
    if len(sys.argv) > 1:
        HALIBUT = sys.argv.pop(1)
    unittest.main()
