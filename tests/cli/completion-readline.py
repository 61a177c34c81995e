#!/usr/bin/env python3
"""The bash completion of kestrelbox-cli in a real interactive bash: readline splits the line,
calls the completion, quotes a file name with a blank, keeps what stands before a ":" or "=",
and the line that runs carries the completed arguments. kestrelbox-cli is a shell function here
that prints its arguments, so nothing is run.

Usage: completion-readline.py COMPLETION-SCRIPT
"""
import os
import pty
import select
import shlex
import signal
import sys
import tempfile
import time

# The typed line (Tab pressed at its end), and the arguments the completed line passes.
CASES = [
    ("dupes ex", ["dupes", "exact"]),
    ("dupes exact --mode no", ["dupes", "exact", "--mode", "notags"]),
    ("info --json my\\ fi", ["info", "--json", "my file.mp3"]),
    ("info --json 'my fi", ["info", "--json", "my file.mp3"]),
    ("info --json Don\\'t", ["info", "--json", "Don't Stop.mp3"]),
    ("info --json \"Don't S", ["info", "--json", "Don't Stop.mp3"]),
    ("dupes exact my", ["dupes", "exact", "my folder/"]),
    ("tag batch --field title:co", ["tag", "batch", "--field", "title:copy"]),
    ("sync copy L --map /old=my", ["sync", "copy", "L", "--map", "/old=my folder/"]),
    ("rename from-tags --fields title,ar", ["rename", "from-tags", "--fields", "title,artist"]),
    ("rename scheme --replace-char every A -", ["rename", "scheme", "--replace-char", "every",
                                                "A", "-"]),
]

PROMPT = b"KB-READY> "
# Longer than any machine needs; only a bash that hangs reaches it.
PATIENCE = 60.0


def readuntil(fd, marker, buffer):
    """Reads from the terminal until `marker` arrives; the text before it and the rest."""
    deadline = time.monotonic() + PATIENCE
    while marker not in buffer:
        if time.monotonic() > deadline:
            raise TimeoutError("no %r in %r" % (marker, buffer[-400:]))
        ready, _, _ = select.select([fd], [], [], 1.0)
        if ready:
            chunk = os.read(fd, 4096)
            if not chunk:
                raise EOFError(buffer[-400:])
            buffer += chunk
    at = buffer.index(marker)
    return buffer[:at], buffer[at + len(marker):]


def main():
    script = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="kb-readline.") as work:
        os.mkdir(os.path.join(work, "my folder"))
        for name in ("my file.mp3", "Don't Stop.mp3"):
            open(os.path.join(work, name), "w").close()
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": work, "TERM": "dumb",
               "INPUTRC": "/dev/null", "LC_ALL": "C.UTF-8"}
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(work)
            os.execvpe("bash", ["bash", "--norc", "--noprofile", "-i"], env)
        failures = 0
        try:
            # The prompt is set in two pieces, so the echo of this line does not hold it.
            os.write(fd, ("PS1='KB-''READY> '; source %s; kestrelbox-cli() { printf 'ARGS:'; "
                          "printf '%%q ' \"$@\"; printf ':END\\n'; }\n"
                          % shlex.quote(script)).encode())
            _, rest = readuntil(fd, PROMPT, b"")
            for typed, expected in CASES:
                os.write(fd, ("kestrelbox-cli " + typed + "\t\n").encode())
                output, rest = readuntil(fd, PROMPT, rest)
                text = output.decode(errors="replace")
                start = text.rfind("ARGS:")
                end = text.find(":END", start)
                got = shlex.split(text[start + 5:end]) if start >= 0 and end >= 0 else None
                if got == expected:
                    print("ok   kestrelbox-cli %s<Tab>" % typed)
                else:
                    print("FAIL kestrelbox-cli %s<Tab>\n     expected: %s\n     got:      %s"
                          % (typed, expected, got if got is not None else text))
                    failures += 1
            os.write(fd, b"exit\n")
        except (TimeoutError, EOFError) as problem:
            print("FAIL bash did not answer: %s" % problem)
            failures += 1
            os.kill(pid, signal.SIGKILL)
        finally:
            os.waitpid(pid, 0)
        print("%d of %d lines completed as expected" % (len(CASES) - failures, len(CASES)))
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
