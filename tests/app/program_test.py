#!/usr/bin/env python3
"""The program as a user meets it: the README's examples, paths as typed, a quit by signal, a
run with no sound device, failed saves, --help, an installed copy, the analytics file, the
cross-promotion tile with and without its service, and the parents' gate. Each class is one CTest test:
    program_test.py ClassName
Environment: ZANTHE_PROGRAM (the built program), ZANTHE_SOURCE_DIR, ZANTHE_BUILD_DIR, CMAKE_COMMAND.
"""
import os
import re
import shlex
import signal
import socket
import subprocess
import sys
import tempfile
import json
import time
import unittest

PROGRAM = os.environ.get("ZANTHE_PROGRAM", "")
SOURCE = os.environ.get("ZANTHE_SOURCE_DIR", "")
BUILD = os.environ.get("ZANTHE_BUILD_DIR", "")
CMAKE = os.environ.get("CMAKE_COMMAND", "cmake")

JOURNAL_LINE = re.compile(r"^ *\d+ +\d+\.\d{3} ")
ERROR_LINE = re.compile(r"^ *\d+ +\d+\.\d{3} (Error|Exception|Assert): ")
SAVE_PATH = os.path.join("data", "application", "application.data")


def readme_examples():
    """The README's `scripts/play` command lines, as argument lists without the script."""
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
        text = f.read()
    commands = []
    for block in re.findall(r"```sh\n(.*?)```", text, re.S):
        for line in block.replace("\\\n", " ").splitlines():
            words = shlex.split(line, comments=True)
            if words and words[0] == "scripts/play":
                commands.append(words[1:])
    return commands


class ProgramCase(unittest.TestCase):
    def setUp(self):
        self.assertTrue(os.path.isfile(PROGRAM), f"no program at '{PROGRAM}'")
        self._tmp = tempfile.TemporaryDirectory(prefix="zanthe-program-")
        self.tmp = self._tmp.name
        # A private home, so that no run reads or writes the user's real save.
        self.env = dict(os.environ, HOME=self.path("home"), XDG_DATA_HOME=self.path("xdg"))
        self.env.pop("SDL_AUDIODRIVER", None)
        # Headless, as on a machine without a display, even when run from a desktop session.
        self.env.pop("DISPLAY", None)
        self.env.pop("WAYLAND_DISPLAY", None)

    def tearDown(self):
        self._tmp.cleanup()

    def path(self, *parts):
        return os.path.join(self.tmp, *parts)

    def folder(self, *parts):
        p = self.path(*parts)
        os.makedirs(p, exist_ok=True)
        return p

    def run_program(self, args, cwd=None, program=PROGRAM, timeout=120):
        return subprocess.run([program] + args, cwd=cwd or self.folder("cwd"), env=self.env,
                              capture_output=True, text=True, timeout=timeout)

    def expect_clean_run(self, result, what):
        """Exit 0, nothing on stderr, and a journal of journal lines without an error."""
        self.assertEqual(result.returncode, 0, f"{what} exited {result.returncode}:\n{result.stderr}")
        self.assertEqual(result.stderr, "", f"{what} wrote to stderr")
        lines = result.stdout.splitlines()
        self.assertTrue(lines, f"{what} wrote no journal")
        for line in lines:
            self.assertRegex(line, JOURNAL_LINE, f"{what}: not a journal line")
            self.assertNotRegex(line, ERROR_LINE, f"{what}: an error in the journal")
        return lines


class ReadmeExamples(ProgramCase):
    def test_every_example_runs_clean(self):
        examples = readme_examples()
        self.assertGreaterEqual(len(examples), 5, "the README's examples were not found")
        # Run where the README is read: a folder whose assets/ is the repository's.
        clone = self.folder("clone")
        os.symlink(os.path.join(SOURCE, "assets"), os.path.join(clone, "assets"))
        for args in examples:
            what = "scripts/play " + " ".join(args)
            with self.subTest(example=what):
                lines = self.expect_clean_run(self.run_program(args, cwd=clone), what)
                # Something happens besides the scene's loading and the last line.
                events = [line for line in lines[:-1] if " loaded scene " not in line]
                self.assertTrue(events, f"{what}: nothing happened")
        self.assertTrue(os.path.isfile(os.path.join(clone, "lobby.wav")))


class MainRoad(ProgramCase):
    """The run with no arguments: start-up, the intro movie, the title's play button, the lobby."""

    def test_the_default_run_goes_from_the_start_up_scene_into_the_lobby(self):
        lines = self.expect_clean_run(self.run_program([]), "the default run")
        text = "\n".join(lines)
        order = ["host: intro movie 'Zanthe_Intro_HD.mp4' playing for 3.0 s; the game pauses",
                 "host: intro movie 'Zanthe_Intro_HD.mp4' ended; the game resumes",
                 "IntroController: loading 'TitleScene'", "level: 'Title' starts",
                 "TitleScene: play button pressed", "level: leaving for 'Lobby'", "level: 'Lobby' starts"]
        at = [text.find(line) for line in order]
        self.assertNotIn(-1, at, text)
        self.assertEqual(at, sorted(at), text)
        self.assertRegex(lines[-1], r"^ *600 +10\.000 ran 600 frames; the game saved$")

    def test_without_the_script_the_title_waits_and_the_intro_can_be_skipped(self):
        lines = self.expect_clean_run(self.run_program(["--no-touch-script", "--skip-intro", "--seconds", "4"]),
                                      "a run without the script")
        text = "\n".join(lines)
        self.assertIn("host: intro movie 'Zanthe_Intro_HD.mp4' skipped", text)
        self.assertIn("level: 'Title' starts", text)
        self.assertNotIn("play button pressed", text)


class PathsAsTyped(ProgramCase):
    def test_relative_paths_are_the_callers(self):
        elsewhere = self.folder("elsewhere")
        scene = os.path.relpath(os.path.join(SOURCE, "assets", "scenes", "rail_walk.scene.json"), elsewhere)
        script = os.path.relpath(os.path.join(SOURCE, "assets", "scripts", "rail_walk.touches"), elsewhere)
        self.expect_clean_run(self.run_program(["--seconds", "2", "--audio-out", "x.wav", "--data-dir", "saves"],
                                               cwd=elsewhere), "lobby run")
        self.assertTrue(os.path.isfile(os.path.join(elsewhere, "x.wav")))
        self.assertTrue(os.path.isfile(os.path.join(elsewhere, "saves", SAVE_PATH)))
        self.expect_clean_run(self.run_program(["--scene", scene, "--touch-script", script, "--seconds", "1",
                                                "--data-dir", "saves"], cwd=elsewhere), "scene run")

    def test_an_empty_value_is_refused_before_anything_is_written(self):
        result = self.run_program(["--data-dir", "", "--frames", "5"])
        self.assertEqual(result.returncode, 2)
        self.assertIn("--data-dir needs a value", result.stderr)
        self.assertEqual(result.stdout, "")
        self.assertFalse(os.path.exists(self.path("xdg", "zanthe")))


class QuitSignals(ProgramCase):
    def quit_by(self, sig):
        data = self.path("data-" + str(sig))
        p = subprocess.Popen([PROGRAM, "--real-time", "--seconds", "30", "--data-dir", data],
                             cwd=self.folder("cwd"), env=self.env, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
        lines = []
        for line in p.stdout:  # the lobby is up once its fade-in is done
            lines.append(line.rstrip("\n"))
            if "fade in done" in line:
                break
        started = time.monotonic()
        p.send_signal(sig)
        out, err = p.communicate(timeout=60)
        lines += out.splitlines()
        return p.returncode, lines, err, time.monotonic() - started, data

    def test_sigint_and_sigterm_quit_with_the_quit_save(self):
        for sig, name in ((signal.SIGINT, "SIGINT"), (signal.SIGTERM, "SIGTERM")):
            with self.subTest(signal=name):
                status, lines, err, took, data = self.quit_by(sig)
                self.assertEqual(status, 0, err)
                self.assertLess(took, 20, "the run did not end on the signal")
                self.assertIn(f"{name}: quitting", "\n".join(lines))
                self.assertRegex(lines[-1], f"ran \\d+ frames; quit on {name}; the game saved$")
                self.assertTrue(os.path.isfile(os.path.join(data, SAVE_PATH)))
                # The save reads: the next run loads it without a word.
                again = self.expect_clean_run(self.run_program(["--frames", "2", "--data-dir", data]), "next run")
                self.assertFalse([line for line in again if "Warning" in line], again)


class NoSoundDevice(ProgramCase):
    def test_one_journal_line_says_so_and_stderr_stays_quiet(self):
        # ALSA without its configuration: it complains at length on stderr while SDL looks.
        self.env["SDL_AUDIODRIVER"] = "alsa"
        self.env["ALSA_CONFIG_PATH"] = self.path("no-such-alsa.conf")
        result = self.run_program(["--real-time", "--frames", "3"])
        self.assertEqual(result.stderr, "")
        self.assertEqual(sum("No sound device" in line for line in result.stdout.splitlines()), 1, result.stdout)


class FailedSaves(ProgramCase):
    def test_a_run_whose_saves_all_failed_says_so_last(self):
        data = self.folder("data")
        # A file where the save's folder should be: every save fails, whoever runs the test.
        os.makedirs(os.path.join(data, "data"))
        open(os.path.join(data, "data", "application"), "w").close()
        result = self.run_program(["--frames", "10", "--data-dir", data])
        self.assertEqual(result.returncode, 1, result.stdout)
        last = result.stdout.splitlines()[-1]
        self.assertRegex(last, r"ran 10 frames; the game was not saved: every save failed \(1 of 1\)$")


class Help(ProgramCase):
    def test_help_tells_levels_frame_time_data_folder_and_version(self):
        result = self.run_program(["--help"])
        self.assertEqual(result.returncode, 0, result.stderr)
        text = result.stdout
        for level in ("   0  Intro", "   1  TitleScene", "   2  Lobby"):
            self.assertIn(level, text)
        self.assertIn("at most 0.3333", text)
        self.assertIn("Data folder: " + self.path("xdg", "zanthe"), text)
        self.assertIn("--version", text)
        self.assertIn("--clock HH:MM", text)
        version = self.run_program(["--version"])
        self.assertRegex(version.stdout, r"^zanthe \d+\.\d+")

    def test_a_frame_time_above_the_cap_is_refused(self):
        result = self.run_program(["--frame-time", "0.5"])
        self.assertEqual(result.returncode, 2)
        self.assertIn("at most 0.3333", result.stderr)


class InstalledProgram(ProgramCase):
    def test_an_installed_copy_runs_from_any_folder(self):
        prefix = self.path("prefix")
        install = subprocess.run([CMAKE, "--install", BUILD, "--prefix", prefix],
                                 capture_output=True, text=True)
        self.assertEqual(install.returncode, 0, install.stdout + install.stderr)
        program = os.path.join(prefix, "bin", "zanthe")
        lines = self.expect_clean_run(self.run_program(["--level", "2", "--frames", "60"], program=program,
                                                       cwd=self.folder("any")),
                                      "installed program")
        self.assertIn("level: 'Lobby' starts", "\n".join(lines))
        help_text = self.run_program(["--help"], program=program).stdout
        self.assertIn("Assets folder: " + os.path.join(prefix, "share", "zanthe", "assets"), help_text)


class AnalyticsFile(ProgramCase):
    def test_leaving_rooms_writes_their_events_to_the_data_folder(self):
        script = os.path.join(SOURCE, "assets", "scripts", "leave_kitchen.touches")
        data = self.path("data-dir")
        self.expect_clean_run(self.run_program(["--level", "7", "--seconds", "6", "--touch-script", script,
                                                "--data-dir", data]), "kitchen run")
        with open(os.path.join(data, "analytics.jsonl"), encoding="utf-8") as f:
            events = [json.loads(line) for line in f]
        self.assertEqual([e["event"] for e in events],
                         ["User Enters Room", "User Exists Room", "Kichen Features", "User Enters Room",
                          "User Exists Room", "User Enters Room"])
        self.assertEqual(events[0]["properties"], {"Location Name": "Kitchen"})
        self.assertEqual(list(events[1]["properties"]),
                         ["Location Name", "Duration", "Screen 1 Duration", "Screen 2 Duration"])
        self.assertEqual(list(events[2]["properties"])[:4], ["Location Name", "Toy Dispenser", "Vacuum", "Blower"])
        self.assertEqual(len(events[2]["properties"]), 30)
        self.assertEqual(events[3]["properties"], {"Location Name": "Kitchen Corridor"})
        self.assertEqual(list(events[4]["properties"]), ["Location Name", "Duration"])
        self.assertTrue(all(isinstance(v, str) for e in events for v in e["properties"].values()))


class PromotionService(ProgramCase):
    """--promo-url against the local stand-in of the service (tools/promo-server)."""

    def start_server(self):
        server = subprocess.Popen([os.path.join(BUILD, "tools", "promo-server"), "--port", "0"],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.addCleanup(server.wait, 10)
        self.addCleanup(server.terminate)
        first = server.stdout.readline()
        found = re.search(r"http://127\.0\.0\.1:\d+", first)
        self.assertIsNotNone(found, f"promo-server did not start: {first!r}")
        return server, found.group(0)

    def test_the_tile_is_shown_and_the_stored_address_is_left_as_configured(self):
        data = self.folder("data")
        settings = os.path.join(data, "settings.json")
        with open(settings, "w", encoding="utf-8") as f:
            json.dump({"OmbrixVorlixBaseUrl": "https://configured.invalid"}, f)
        server, url = self.start_server()
        # Real time: the replies come on the machine's clock, after a fixed-time run would be over.
        lines = self.expect_clean_run(self.run_program(["--promo-url", url, "--real-time", "--seconds", "3",
                                                        "--data-dir", data]), "run with the service")
        server.terminate()
        requests = server.communicate(timeout=10)[0]
        self.assertIn("/api/appList", requests)
        self.assertIn("/api/titleTile", requests)
        text = "\n".join(lines)
        self.assertIn("promotion tile hidden", text)
        self.assertIn("promotion tile shown with '", text)
        with open(settings, encoding="utf-8") as f:
            self.assertEqual(json.load(f).get("OmbrixVorlixBaseUrl"), "https://configured.invalid")


class PromotionWithoutService(ProgramCase):
    def test_the_failure_is_reported_once_and_the_game_plays_on(self):
        with socket.socket() as s:  # a port that nothing listens on
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        data = self.path("data")
        # In the lobby: after the start-up scene the intro movie's end reloads the tiles, a second request.
        lines = self.expect_clean_run(self.run_program(["--level", "2", "--promo-url", f"http://127.0.0.1:{port}",
                                                        "--real-time", "--seconds", "3", "--data-dir", data]),
                                      "run without the service")
        failures = [i for i, line in enumerate(lines) if "Controller.OnServiceError: Could not download config data." in line]
        self.assertEqual(len(failures), 1, "\n".join(lines))
        # Played on: the run went its whole length, frames on from the failure.
        last = re.search(r"ran (\d+) frames; the game saved$", lines[-1])
        self.assertIsNotNone(last, lines[-1])
        self.assertLess(int(lines[failures[0]].split()[0]), int(last.group(1)) - 1)
        # The run's address is not stored for later runs.
        with open(os.path.join(data, "settings.json"), encoding="utf-8") as f:
            self.assertNotIn("OmbrixVorlixBaseUrl", json.load(f))


class ParentsGate(ProgramCase):
    """The for-parents tile tapped (a host call-back in the touch script), then a two-finger swipe."""

    STEP = {"right": (1, 0), "left": (-1, 0), "up": (0, 1), "down": (0, -1)}

    def swipe_script(self, direction):
        dx, dy = self.STEP[direction]
        lines = ["0.5 host OmbrixVorlix OnParentsTap", "1.0 0 began 900 500", "1.0 1 began 1000 500"]
        for i in range(1, 6):
            t = 1.0 + 0.05 * i
            for finger, x in ((0, 900), (1, 1000)):
                lines.append(f"{t:.2f} {finger} moved {x + 30 * i * dx} {500 + 30 * i * dy}")
        for finger, x in ((0, 900), (1, 1000)):
            lines.append(f"1.30 {finger} ended {x + 150 * dx} {500 + 150 * dy}")
        path = self.path(f"{direction}.touches")
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        return path

    def test_only_the_named_direction_opens_the_parents_page(self):
        # One seed, so every run's gate names the same direction: exactly one swipe gets through.
        opened = {}
        for direction in self.STEP:
            lines = self.expect_clean_run(self.run_program(
                ["--seed", "7", "--seconds", "2.5", "--touch-script", self.swipe_script(direction),
                 "--data-dir", self.path("data-" + direction)]), direction)
            journal = "\n".join(lines)
            self.assertIn('"event":"For Parents - Clicks Home Screen Icon"', journal)
            self.assertEqual(journal.count("host: GUI disabled"), 1, journal)
            self.assertEqual(journal.count("host: GUI enabled"), 1, journal)
            unlocked = '"unlocks":"yes","context":"for parents"' in journal
            self.assertNotEqual(unlocked, '"unlocks":"no","context":"for parents"' in journal, journal)
            page = "host: web view 'https://www.ombrixvale.com/for-parents/zanthe' opened" in journal
            self.assertEqual(page, unlocked, journal)
            opened[direction] = page
        self.assertEqual(sum(opened.values()), 1, opened)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
