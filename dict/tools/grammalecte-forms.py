#!/usr/bin/python3
# Writes every form of Grammalecte's French lexicon (Debian package python3-grammalecte), one a
# line, then a tab and its tags (":N:m:s", ":V1_i____zz:Q:…"): a vote of brivane-wordlists.
import os
import sys

from grammalecte.graphspell.ibdawg import IBDAWG

out = sys.argv[1]
lexicon = IBDAWG("fr-allvars.json")
with open(out + ".part", "w", encoding="utf-8") as f:
    for form, _lemma, tags in lexicon.select():
        f.write(f"{form}\t{tags.split('/')[0]}\n")
os.replace(out + ".part", out)
