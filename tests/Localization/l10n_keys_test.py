#!/usr/bin/env python3
"""scripts/l10n-keys --check on small trees of its own: what it takes as
complete and what it finds missing or left in English."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'l10n-keys')

SOURCE = r'''
View a() { return Text(L("home.welcome", "Welcome to Tundo")); }
View b() { return Text(L("All", "All")); }
View c() { return Text(L("task.city", "\u00B7 %@", city)); }
View d() { return Text(L("app.notifications", "Notifications")); }
View e() { return Text(L("jobs.count", Plural{"%lld job", "%lld jobs"}, n)); }
'''

COMPLETE = {
    'home.welcome': 'Bienvenue sur Tundo',
    'All': 'Tout',
    'app.notifications': 'Notifications',
    'jobs.count': {'one': '%lld mandat', 'other': '%lld mandats'},
}


def check(french):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, 'Tundo'))
        os.makedirs(os.path.join(root, 'resources', 'localization', 'fr'))
        os.makedirs(os.path.join(root, 'resources', 'localization', 'en'))
        with open(os.path.join(root, 'Tundo', 'View.cpp'), 'w', encoding='utf-8') as f:
            f.write(SOURCE)
        with open(os.path.join(root, 'resources', 'localization', 'fr', 'home.json'), 'w', encoding='utf-8') as f:
            json.dump(french, f, ensure_ascii=False)
        run = subprocess.run([sys.executable, SCRIPT, '--root', root, '--check'], capture_output=True, text=True)
        return run.returncode, run.stdout


class EnglishLeft(unittest.TestCase):
    def test_cases(self):
        cases = [
            ('complete; a word French shares passes; a key with nothing to translate needs no text', {}, 0, None),
            ('a key given with its English as key needs its French', {'All': None}, 1, 'fr: All has no text'),
            ('a text its English word for word', {'home.welcome': 'Welcome to Tundo'}, 1, 'home.welcome is its English word for word'),
            ('English words in a French text', {'home.welcome': 'Bienvenue to your Tundo'}, 1, 'has English words in it: to, your'),
            ('a plural form left in English', {'jobs.count': {'one': '%lld mandat', 'other': '%lld jobs'}}, 1,
             'jobs.count is its English word for word'),
            ('placeholders that differ', {'jobs.count': {'one': 'un mandat', 'other': 'des mandats'}}, 1, 'placeholders'),
        ]
        for what, change, status, message in cases:
            with self.subTest(what):
                french = dict(COMPLETE)
                for key, value in change.items():
                    if value is None:
                        french.pop(key)
                    else:
                        french[key] = value
                code, out = check(french)
                self.assertEqual(code, status, out)
                if message:
                    self.assertIn(message, out)


if __name__ == '__main__':
    unittest.main()
