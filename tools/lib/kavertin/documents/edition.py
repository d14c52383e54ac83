"""The handbook's edition (resources/documents/edition.tsv): the publisher
and the date that every document's properties give."""
import datetime
import os

from . import inputs

PATH = os.path.join(inputs.ROOT, 'resources', 'documents', 'edition.tsv')


def fields():
    values = {}
    with open(PATH, encoding='utf-8') as table:
        for line in table:
            if line.strip() and not line.startswith('#'):
                key, value = line.rstrip('\n').split('\t')
                values[key] = value
    return values


def publisher():
    return fields()['publisher']


def date():
    return datetime.datetime.fromisoformat(fields()['date'].replace('Z', '+00:00'))
