// The APIs the page's scripts use, against the browsers in .browserslistrc:
// eslint-plugin-compat for the global objects and their static members, and
// a rule of ours for the methods and properties of objects whose type a
// linter cannot know (element.replaceChildren()).
import compat from 'eslint-plugin-compat';
import globals from 'globals';
import members from './unsupported-members.mjs';
import {SOURCE_ROOT, SUPPORTED} from './targets.mjs';

export default [
    {
        ...compat.configs['flat/recommended'],
        plugins: {compat, tavrel: members},
        languageOptions: {
            // The syntax is es-check's to judge; parse whatever is there.
            ecmaVersion: 'latest',
            sourceType: 'script',
            globals: {...globals.browser, ...globals.serviceworker},
        },
        settings: {lintAllEsApis: true, browsers: SUPPORTED, browserslistOpts: {path: SOURCE_ROOT}},
        rules: {'compat/compat': 'error', 'tavrel/unsupported-members': 'error'},
    },
];
