#!/usr/bin/env python3
"""The game as a desktop installs it: `cmake --install` into a staging folder puts the executable,
its data, the menu entry and the icons where a desktop looks, and the installed executable runs
from there on its own data (no --assets), keeping its saved data in the user's XDG data folder.
Its command line answers --version, --help and mistakes as a command-line tool should.

    installed_game_test.py --build BUILD_DIR --source SOURCE_DIR --version 1.2.3 [--cmake cmake]
"""

import argparse
import configparser
import filecmp
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

ARGS = None
ICON_SIZES = (16, 32, 48, 64, 128, 256)


def read_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA PNG, with every row filter undone."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError("chunk %r has a wrong CRC" % kind)
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        raise ValueError("not 8-bit non-interlaced RGBA (depth %d, colour type %d)" % (depth, colour))
    raw = zlib.decompress(idat)
    stride = width * 4
    if len(raw) != height * (stride + 1):
        raise ValueError("pixel data of %d bytes for %dx%d" % (len(raw), width, height))
    rows, prev = [], bytearray(stride)
    for j in range(height):
        kind, line = raw[j * (stride + 1)], bytearray(raw[j * (stride + 1) + 1:(j + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, rows


def tree(root):
    return sorted(os.path.relpath(os.path.join(d, f), root) for d, _, files in os.walk(root) for f in files)


class InstalledGame(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="tarvolt-install-test-")
        cls.stage = os.path.join(cls.scratch, "stage")
        cls.prefix = os.path.join(cls.stage, "usr")
        env = dict(os.environ, DESTDIR=cls.stage)
        done = subprocess.run([ARGS.cmake, "--install", ARGS.build, "--prefix", "/usr"], env=env,
                              capture_output=True, text=True)
        if done.returncode != 0:
            raise AssertionError("cmake --install failed:\n" + done.stdout + done.stderr)
        cls.game = os.path.join(cls.prefix, "bin", "tarvolt")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def run_game(self, *arguments, home=None):
        """The installed game started as a menu would: from another folder, with a user's own home."""
        home = home or tempfile.mkdtemp(dir=self.scratch, prefix="home-")
        cwd = tempfile.mkdtemp(dir=self.scratch, prefix="cwd-")
        env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
        env.update(HOME=home, XDG_DATA_HOME=os.path.join(home, "xdg-data"))
        done = subprocess.run([self.game, *arguments], cwd=cwd, env=env, capture_output=True, text=True, timeout=240)
        self.assertEqual(os.listdir(cwd), [], "the game wrote into its working folder")
        return done

    def test_files_land_where_a_desktop_looks(self):
        self.assertTrue(os.access(self.game, os.X_OK), "no executable bin/tarvolt")
        assets = os.path.join(self.prefix, "share", "tarvolt", "assets")
        source = os.path.join(ARGS.source, "assets")
        self.assertEqual(tree(assets), tree(source), "the installed data is not the source tree's assets/")
        _, mismatch, errors = filecmp.cmpfiles(source, assets, tree(source), shallow=False)
        self.assertEqual(mismatch + errors, [], "installed data files differ from the sources")

        for size in ICON_SIZES:
            with self.subTest(icon=size):
                path = os.path.join(self.prefix, "share", "icons", "hicolor", "%dx%d" % (size, size), "apps", "tarvolt.png")
                width, height, rows = read_png(path)
                self.assertEqual((width, height), (size, size))
                alpha = lambda x, y: rows[y][x * 4 + 3]
                # A tile with rounded corners: see-through at the corners, solid in the middle.
                self.assertEqual([alpha(0, 0), alpha(size - 1, 0), alpha(0, size - 1), alpha(size - 1, size - 1)], [0] * 4)
                self.assertEqual(alpha(size // 2, size // 2), 255)
                colours = {rows[y][x * 4:x * 4 + 3] for y in range(size) for x in range(size) if alpha(x, y) == 255}
                self.assertGreater(len(colours), 8, "a near-flat picture is no icon")

    def test_desktop_entry_names_the_installed_game_and_icon(self):
        path = os.path.join(self.prefix, "share", "applications", "tarvolt.desktop")
        validator = shutil.which("desktop-file-validate")
        if validator:
            done = subprocess.run([validator, path], capture_output=True, text=True)
            self.assertEqual((done.returncode, done.stdout + done.stderr), (0, ""), "desktop-file-validate")
        else:
            print("desktop-file-validate not found: only the keys are checked", file=sys.stderr)
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str  # keys are case-sensitive
        with open(path, encoding="utf-8") as f:
            text = f.read()
        self.assertTrue(text.startswith("[Desktop Entry]\n"), "the entry's group must come first")
        entry.read_string(text)
        keys = entry["Desktop Entry"]
        self.assertEqual(keys.get("Type"), "Application")
        self.assertTrue(keys.get("Name"))
        self.assertEqual(keys.get("Terminal"), "false")
        self.assertIn("Game", keys.get("Categories", "").split(";"))
        # A bare program name and icon name: found on PATH and in the icon theme under any prefix.
        self.assertEqual(keys.get("Exec", "").split()[0], "tarvolt")
        self.assertEqual(keys.get("Icon"), "tarvolt")

    def test_runs_headless_from_its_prefix_and_saves_in_the_users_data_folder(self):
        before = tree(self.stage)
        home = tempfile.mkdtemp(dir=self.scratch, prefix="home-")
        done = self.run_game("--headless", "--level", "0", "--frames", "60", home=home)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertRegex(done.stdout.strip().splitlines()[-1], r'^\{"frames":60,.*"scene":2,')
        self.assertEqual(tree(self.stage), before, "the run wrote into the install prefix")
        data = os.path.join(home, "xdg-data", "tarvolt")
        self.assertTrue(os.path.isfile(os.path.join(data, "prefs.sqlite")), "no saved store in $XDG_DATA_HOME/tarvolt")
        with open(os.path.join(data, "tarvolt.log"), encoding="utf-8") as f:
            log = f.read()
        self.assertIn("data read from " + os.path.join(self.prefix, "share", "tarvolt", "assets") + "\n", log,
                      "the installed game did not read its installed data")

    def test_version_and_help_answer_and_exit_0(self):
        done = self.run_game("--version")
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, "tarvolt %s\n" % ARGS.version, ""))

        done = self.run_game("--help")
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        with open(os.path.join(ARGS.source, "README.md"), encoding="utf-8") as f:
            documented = {o for line in f if line.startswith("| `") for o in re.findall(r"--[a-z][a-z-]*", line)}
        self.assertGreater(len(documented), 10, "the README's table of options was not found")
        for option in sorted(documented | {"--help", "--version"}):
            self.assertRegex(done.stdout, r"(^|[\s,])%s\b" % re.escape(option), "--help does not list " + option)

    def test_a_refused_command_line_says_why_in_one_line_and_exits_2(self):
        cases = [
            (["--bogus"], "--bogus"),
            (["--frames", "-3"], "--frames"),
            (["--level"], "--level"),
            (["--headless", "stray"], "stray"),
        ]
        for arguments, named in cases:
            with self.subTest(arguments=arguments):
                done = self.run_game(*arguments)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, "")
                lines = done.stderr.splitlines()
                self.assertEqual(len(lines), 2, done.stderr)
                self.assertIn(named, lines[0])
                self.assertIn("--help", lines[1])


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--cmake", default="cmake")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], "-v"] + rest)
