// An ESLint rule for what eslint-plugin-compat cannot see: methods and
// properties of objects whose type a linter does not know, such as
// element.replaceChildren() or dialog.showModal(). A member name is flagged
// when every interface the browser compatibility data gives it to lacks it
// in at least one supported browser, so no object the page could mean has
// it everywhere; a name some interface has everywhere is let pass, unless
// the member is read straight off a `new X()`, whose interface is known.
import {createRequire} from 'node:module';
import {SUPPORTED} from './targets.mjs';

const require = createRequire(import.meta.url);
const bcd = require('@mdn/browser-compat-data');
const browserslist = require('browserslist');

// browserslist's names for the compatibility data's.
const BROWSER_IDS = {
    chrome: 'chrome', and_chr: 'chrome_android', android: 'webview_android', edge: 'edge',
    firefox: 'firefox', safari: 'safari', ios_saf: 'safari_ios',
};

function versionParts(version) {
    return version.replace(/^≤/, '').split('.').map(Number);
}

function older(a, b) {
    const x = versionParts(a), y = versionParts(b);
    for (let i = 0; i < Math.max(x.length, y.length); i++)
        if ((x[i] || 0) !== (y[i] || 0)) return (x[i] || 0) < (y[i] || 0);
    return false;
}

// The oldest supported version of each browser, as .browserslistrc gives it.
function oldestTargets() {
    const oldest = {};
    for (const entry of browserslist(SUPPORTED)) {
        const [name, range] = entry.split(' ');
        const id = BROWSER_IDS[name];
        const version = range.split('-')[0];
        if (id && (!oldest[id] || older(version, oldest[id]))) oldest[id] = version;
    }
    return oldest;
}

function supportedIn(statement, version) {
    return [].concat(statement || []).some(s =>
        typeof s.version_added === 'string' && s.version_added !== 'preview' && !s.flags && !s.prefix
        && !s.alternative_name && !s.version_removed && !older(version, s.version_added));
}

// The browsers that lack a feature, as "Safari on iOS 12.2".
function lacking(compat, targets) {
    return Object.entries(targets).filter(([id, version]) => !supportedIn(compat.support[id], version))
        .map(([id, version]) => bcd.browsers[id].name + ' ' + version);
}

// Each member name, with the browsers lacking it on the interface that
// lacks it in the fewest; names that some interface has everywhere are left out.
function unsupportedMembers(targets) {
    const best = new Map();
    const visit = (tree) => {
        for (const [owner, node] of Object.entries(tree)) {
            for (const [member, feature] of Object.entries(node)) {
                if (member === '__compat' || member === owner || !feature.__compat) continue;
                const missing = lacking(feature.__compat, targets);
                if (!best.has(member) || missing.length < best.get(member).length) best.set(member, missing);
            }
            if (tree === bcd.javascript.builtins && owner === 'Intl') visit(node);
        }
    };
    visit(bcd.api);
    visit(bcd.javascript.builtins);
    return new Map([...best].filter(([, missing]) => missing.length > 0));
}

// Whether the member is only asked about, as a feature test does: typeof
// x.m, !x.m, x.m && ..., or the condition of an if or ?: itself. The use it
// guards is still flagged, for a comment there to say what covers it.
function featureTest(node) {
    const parent = node.parent;
    return (parent.type === 'UnaryExpression' && ['typeof', '!'].includes(parent.operator))
        || (parent.type === 'LogicalExpression' && parent.left === node)
        || (['IfStatement', 'ConditionalExpression'].includes(parent.type) && parent.test === node);
}

// The compatibility data of the interface a `new X()` or `new Intl.X()`
// makes, when the member is read straight off it.
function constructed(node) {
    if (node.object.type !== 'NewExpression') return null;
    const callee = node.object.callee;
    if (callee.type === 'Identifier')
        return bcd.api[callee.name] || bcd.javascript.builtins[callee.name] || null;
    if (callee.type === 'MemberExpression' && callee.object.name === 'Intl' && !callee.computed)
        return bcd.javascript.builtins.Intl[callee.property.name] || null;
    return null;
}

let targets;
let members;

export default {
    rules: {
        'unsupported-members': {
            meta: {type: 'problem', schema: [],
                   docs: {description: 'members that some supported browser lacks on every interface that has them'}},
            create(context) {
                targets ??= oldestTargets();
                members ??= unsupportedMembers(targets);
                return {
                    MemberExpression(node) {
                        // Members of a global object by name are eslint-plugin-compat's.
                        if (node.object.type === 'Identifier' && (node.object.name in bcd.api || node.object.name in bcd.javascript.builtins))
                            return;
                        const name = node.computed
                            ? (node.property.type === 'Literal' && typeof node.property.value === 'string' ? node.property.value : null)
                            : node.property.name;
                        if (!name || featureTest(node)) return;
                        const owner = constructed(node);
                        const missing = owner && owner[name] && owner[name].__compat
                            ? lacking(owner[name].__compat, targets) : members.get(name) || [];
                        if (missing.length)
                            context.report({node: node.property, message: `.${name} is missing in ${missing.join(', ')}`});
                    },
                };
            },
        },
    },
};
