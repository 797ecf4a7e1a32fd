// The style sheets' features against the supported browsers.
import {SUPPORTED} from './targets.mjs';

export default {
    plugins: ['stylelint-no-unsupported-browser-features'],
    rules: {
        'plugin/no-unsupported-browser-features': [true, {
            severity: 'error',
            browsers: SUPPORTED,
            // doiuse takes every overflow declaration for the two-value form
            // that older browsers lack; a single value works in all of them.
            ignore: ['css-overflow'],
        }],
    },
};
