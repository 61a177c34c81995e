#!/usr/bin/env python3
# Fills unfinished English translations from a JSON dictionary {source: translation}.
# Usage: scripts/fill-translations.py dictionary.json
import xml.etree.ElementTree as ET, sys, json, os
D = json.load(open(sys.argv[1]))
path=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'translations', 'kestrelbox_en.ts')
t=ET.parse(path)
missing=[]
for m in t.getroot().iter('message'):
    src=m.findtext('source'); tr=m.find('translation')
    if tr.get('type')=='unfinished':
        if src in D: tr.text=D[src]; del tr.attrib['type']
        else: missing.append(src)
ET.indent(t.getroot())
open(path,'w',encoding='utf-8').write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n'+ET.tostring(t.getroot(),encoding='unicode')+'\n')
print("missing:",missing)
