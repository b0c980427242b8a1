#!/usr/bin/env python3
"""Collects fuzz seeds from the programs the project already has, one file a seed:
  OUT/compile     every example, manual example and test program (BASIC)
  OUT/expression  every distinct statement line of those programs
  OUT/assembler   the runtime and test assembly sources, and the assembler input that
                  `tarnwick asm` makes of each program (when TARNWICK is given)
Usage: scripts/fuzz-seeds.py OUT [TARNWICK]
scripts/fuzz-seed.sh merges them into fuzz/corpus/ (keeping only what adds coverage)."""
import hashlib
import html
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent


def manual_examples():
    """The `| ` lines of each reference entry, one program an entry."""
    programs, lines = [], []
    for line in (ROOT / "docs/manual/reference.txt").read_text(encoding="utf-8").splitlines():
        if line.startswith("| ") or line == "|":
            lines.append(line[2:])
        elif line.startswith("@") and lines:
            programs.append("\n".join(lines) + "\n")
            lines = []
    if lines:
        programs.append("\n".join(lines) + "\n")
    return programs


def page_examples():
    """The <pre> blocks of the manual's hand-written pages (reference.html is made from reference.txt)."""
    programs = []
    for page in sorted((ROOT / "docs/manual").glob("*.html")):
        if page.name == "reference.html":
            continue
        for block in re.findall(r"<pre[^>]*>(.*?)</pre>", page.read_text(encoding="utf-8"), re.S):
            programs.append(html.unescape(re.sub(r"<[^>]+>", "", block)))
    return programs


def program_files():
    files = sorted(ROOT.glob("examples/**/*.twk")) + sorted(ROOT.glob("tests/**/*.twk"))
    files += sorted(ROOT.glob("benchmarks/*.twk"))
    return files


def write(folder, text):
    data = text if isinstance(text, bytes) else text.encode("utf-8")
    folder.mkdir(parents=True, exist_ok=True)
    (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)


def emitted_assembly(tarnwick, program):
    """basic.s, basicstr.s and basicdat.s of the program, or nothing when it does not compile alone."""
    with tempfile.TemporaryDirectory() as work:
        source = pathlib.Path(work) / "p.twk"
        source.write_bytes(program)
        run = subprocess.run([tarnwick, "asm", str(source), "--emit", str(pathlib.Path(work) / "out"),
                              "--settings", str(pathlib.Path(work) / "none.ini")],
                             capture_output=True, timeout=120, check=False)
        if run.returncode != 0:
            return []
        out = pathlib.Path(work) / "out"
        return [(out / name).read_bytes() for name in ("basic.s", "basicstr.s", "basicdat.s") if (out / name).exists()]


def main():
    out = pathlib.Path(sys.argv[1])
    tarnwick = sys.argv[2] if len(sys.argv) > 2 else None
    programs = [path.read_bytes() for path in program_files()]
    programs += [text.encode("utf-8") for text in manual_examples() + page_examples()]
    statements = set()
    for program in programs:
        write(out / "compile", program)
        for line in program.replace(b"\r", b"\n").split(b"\n"):
            if line.strip():
                statements.add(line)
    for line in sorted(statements):
        write(out / "expression", line)
    for path in sorted(ROOT.glob("runtime/*.asm")) + sorted(ROOT.glob("tests/**/*.asm")) + sorted(ROOT.glob("tests/**/*.s")):
        write(out / "assembler", path.read_bytes())
    if tarnwick:
        for program in programs:
            for text in emitted_assembly(tarnwick, program):
                write(out / "assembler", text)


if __name__ == "__main__":
    main()
