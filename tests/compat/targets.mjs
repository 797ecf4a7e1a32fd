// The supported browsers, from .browserslistrc at the source root, given to
// each checker outright: left to themselves they would look for a list beside
// each checked file, and a site checked elsewhere would get their defaults.
import {createRequire} from 'node:module';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const require = createRequire(import.meta.url);
const browserslist = require('browserslist');

export const SOURCE_ROOT = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const SUPPORTED = browserslist.loadConfig({path: SOURCE_ROOT});
