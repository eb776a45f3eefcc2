/*
 * Forward-declares a class, so no header has to be included.
 */
#pragma once

class Enemy;
