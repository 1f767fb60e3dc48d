'use strict';
// JSON-schema checks of bodies and query strings, with messages that name the field.
const Ajv = require('ajv');

const bodyAjv = new Ajv({ allErrors: false, strict: false, useDefaults: false, coerceTypes: false });
// Query strings arrive as text: numbers and flags are read from it.
const queryAjv = new Ajv({ allErrors: false, strict: false, coerceTypes: true });

function fieldOf(error) {
  let path = (error.instancePath || '').replace(/^\//, '').replace(/\//g, '.');
  if (error.keyword === 'required') path = path ? `${path}.${error.params.missingProperty}` : error.params.missingProperty;
  if (error.keyword === 'additionalProperties') path = path ? `${path}.${error.params.additionalProperty}` : error.params.additionalProperty;
  return path;
}

function describe(error) {
  const field = fieldOf(error);
  switch (error.keyword) {
    case 'required':
      return `${field} is required`;
    case 'additionalProperties':
      return `${field} is not a known field`;
    case 'type':
      return field ? `${field} must be ${error.params.type}` : `the body must be ${error.params.type}`;
    default:
      return field ? `${field} ${error.message}` : `the body ${error.message}`;
  }
}

function compiler(ajv) {
  const cache = new WeakMap();
  return (schema) => {
    if (!cache.has(schema)) cache.set(schema, ajv.compile(schema));
    return cache.get(schema);
  };
}

const compileBody = compiler(bodyAjv);
const compileQuery = compiler(queryAjv);

// Returns null when valid, else a message.
function checkBody(schema, value) {
  const validate = compileBody(schema);
  return validate(value) ? null : describe(validate.errors[0]);
}

function checkQuery(schema, value) {
  const validate = compileQuery(schema);
  return validate(value) ? null : describe(validate.errors[0]);
}

module.exports = { checkBody, checkQuery, compileBody, compileQuery };
