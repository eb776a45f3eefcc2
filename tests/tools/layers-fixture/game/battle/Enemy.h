/*
 * An empty class in the battle folder, included by foundation's Queries.h.
 */
#pragma once

class Enemy {};
